// A tile group made from art: tiles-from-png on an indexed and on a true-colour sheet,
// and the new group painting in the editor.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "tests/e2e/editor/session.h"
#include "tests/e2e/tool/tool_run.h"
#include "tool/mapdata.h"
#include "tool/png_io.h"

namespace {

// A true-colour RGBA sheet of 10 x rows cells: smooth gradients with thousands of
// colours, black squares and transparent corners.
void WriteRgbaSheet(const std::string& path, int rows) {
  std::vector<uint8_t> rgba(size_t(160) * 16 * rows * 4);
  for (int y = 0; y < 16 * rows; y++)
    for (int x = 0; x < 160; x++) {
      uint8_t* p = &rgba[(size_t(y) * 160 + x) * 4];
      const int cx = x % 16, cy = y % 16;
      p[0] = uint8_t(x * 255 / 159);
      p[1] = uint8_t(y * 255 / (16 * rows - 1));
      p[2] = uint8_t((cx * 16 + cy) ^ (x / 16 * 40));
      p[3] = 255;
      if (cx < 2 && cy < 2) p[0] = p[1] = p[2] = 0;  // black
      if (cx > 13 && cy > 13) p[3] = 0;              // transparent
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 160;
  image.height = png_uint_32(16 * rows);
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
      << image.message;
}

TEST(TileSheets, IndexedSheetKeepsEveryIndex) {
  ToolDir d("indexed");
  // A group whose 132 x 2 tiles use every tile colour at every pixel position.
  TileData group;
  group.header.MaxTile = 264;
  group.tiles.resize(264);
  for (int t = 0; t < 264; t++)
    for (int i = 0; i < 256; i++) group.tiles[t][i] = uint8_t((t + i) % 132);
  for (int i = 0; i < 396; i++) group.header.PaletteData[i / 3][i % 3] = uint8_t(255 - i % 256);
  d.Write("G.TIL", TileBytes(group));
  d.CopyData("STAND.PAL");
  ProgramRun run = d.Tool("tiles-to-png G.TIL g.png");
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tool("tiles-from-png g.png BACK.TIL --count 264");
  ASSERT_EQ(run.status, 0) << run.err;
  const TileData back = LoadTiles(d.Path("BACK.TIL"));
  ASSERT_EQ(back.tiles.size(), 264u);
  for (int t = 0; t < 264; t++) ASSERT_EQ(back.tiles[t], group.tiles[t]) << t;
  EXPECT_EQ(std::memcmp(back.header.PaletteData, group.header.PaletteData, 396), 0);
  // Without --count every whole cell of the 27 rows is a tile.
  ASSERT_EQ(d.Tool("tiles-from-png g.png ALL.TIL").status, 0);
  EXPECT_EQ(LoadTiles(d.Path("ALL.TIL")).tiles.size(), 270u);
}

TEST(TileSheets, TrueColourGroupIsDeterministicAndPaintsInTheEditor) {
  Session s("from-art");
  WriteRgbaSheet(s.dir + "/art.png", 12);
  const std::string tool = std::string("'") + TARNEK_TOOL + "' ";
  ProgramRun run = RunProgram(s.dir, "", tool + "tiles-from-png art.png ART.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "") << "no progress lines when stderr is not a terminal";
  run = RunProgram(s.dir, "", tool + "tiles-from-png art.png AGAIN.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(s.File("ART.TIL"), s.File("AGAIN.TIL"));
  const TileData art = LoadTiles(s.dir + "/ART.TIL");
  ASSERT_EQ(art.tiles.size(), 120u);
  EXPECT_EQ(
      art.header.PaletteData[0][0] | art.header.PaletteData[0][1] | art.header.PaletteData[0][2],
      0);
  EXPECT_EQ(art.tiles[17][0], 0) << "black is colour 0";
  EXPECT_EQ(art.tiles[17][15 * 16 + 15], 0) << "transparent is colour 0";

  // Start on the new group, paint tile 13 at cell (2, 1), save and look.
  s.StartWith("ART.TIL");
  s.Click("left", 6 + 16 * 3 + 8, 342 + 16 * 1 + 8);
  s.Click("left", 2 * 16 + 8, 16 + 8)
      .Click("left", 320, 419)
      .Line("wait 1")
      .Line("shot painted.raw");
  s.Click("left", 300, 345).Line("type ART.MAP\\r").Line("wait 2");
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  MapImage saved{s.File("ART.MAP")};
  ASSERT_EQ(saved.bytes.size(), 12056u);
  EXPECT_EQ(saved.Tile(2, 1, 0), 13);
  const Shot shot = s.ReadShot("painted.raw");
  for (int i = 0; i < 256; i++) ASSERT_EQ(shot.At(32 + i % 16, 16 + i / 16), art.tiles[13][i]) << i;
  for (int i = 0; i < 396; i++)
    ASSERT_EQ(shot.dac[i], art.header.PaletteData[i / 3][i % 3] >> 2) << i;
  run = RunProgram(s.dir, "", tool + "check ART.MAP");
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
