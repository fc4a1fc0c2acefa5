// Every byte of a map and of its tile group survives to-tmx and from-tmx.
#include <gtest/gtest.h>

#include "tests/tool_corpus.h"
#include "tool/tmx.h"
#include "tool_fixture.h"

namespace {

using LosslessTmx = ToolFolder;

TEST_F(LosslessTmx, CorpusComesBackByteForByte) {
  for (const corpus::Case& c : corpus::Cases()) {
    SCOPED_TRACE(c.map.name);
    const MapData map = ParseMap(c.map.name, c.map.bytes);
    const TileData tiles = ParseTiles(c.tiles.name, c.tiles.bytes);
    WriteTmx(dir, StemOf(c.map.name), map, tiles, StemOf(c.tiles.name), TestStand());
    const TmxImport back = ReadTmx(Path(StemOf(c.map.name) + ".tmx"), {"", Path("OUT.TIL")});
    ASSERT_TRUE(back.has_tiles);
    EXPECT_EQ(MapBytes(back.map), c.map.bytes);
    EXPECT_EQ(TileBytes(back.tiles), c.tiles.bytes);
    EXPECT_EQ(TileBytes(ReadTsx(Path(StemOf(c.tiles.name) + ".tsx"))), c.tiles.bytes);
  }
}

TEST_F(LosslessTmx, ChangedReadableTileGroupNameWins) {
  const corpus::Case c = corpus::Cases()[6];
  const MapData map = ParseMap(c.map.name, c.map.bytes);
  WriteTmx(dir, "EDIT", map, ParseTiles(c.tiles.name, c.tiles.bytes), "T150", TestStand());
  Bytes tmx = ReadFileBytes(Path("EDIT.tmx"));
  std::string text(tmx.begin(), tmx.end());
  const std::string from = "name=\"tarnek.tilegroup\" value=\"T150.TIL\"";
  ASSERT_NE(text.find(from), std::string::npos);
  text.replace(text.find(from), from.size(), "name=\"tarnek.tilegroup\" value=\"OTHER.TIL\"");
  WriteFileBytes(Path("EDIT.tmx"), Bytes(text.begin(), text.end()));
  TmxImport back = ReadTmx(Path("EDIT.tmx"), {});
  EXPECT_EQ(TileGroupName(back.map.header), "OTHER.TIL");
  // The 15 bytes are the new name and NULs; everything else is as it was.
  for (size_t i = 9; i < 15; i++) EXPECT_EQ(back.map.header.TileFileName[i], 0) << i;
  std::memcpy(back.map.header.TileFileName, map.header.TileFileName, 15);
  EXPECT_EQ(MapBytes(back.map), c.map.bytes);
}

// File names that are not UTF-8 text are written as XML can hold them, and read back.
TEST_F(LosslessTmx, NamesThatAreNotTextBecomeXmlText) {
  const corpus::Case c = corpus::Cases()[6];
  const MapData map = ParseMap(c.map.name, c.map.bytes);
  WriteTmx(dir, "M\x01\xFF", map, ParseTiles(c.tiles.name, c.tiles.bytes), "G\xC3(", TestStand());
  ASSERT_TRUE(std::filesystem::exists(Path("M__.tmx")));
  ASSERT_TRUE(std::filesystem::exists(Path("G_(.tsx")));
  const TmxImport back = ReadTmx(Path("M__.tmx"), {"", Path("OUT.TIL")});
  EXPECT_EQ(MapBytes(back.map), c.map.bytes);
  EXPECT_EQ(TileBytes(back.tiles), c.tiles.bytes);
}

}  // namespace
