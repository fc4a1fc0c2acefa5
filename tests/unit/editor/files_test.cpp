// Tile group and map files: the bytes a save writes, what a load brings in and what it
// leaves alone.
#include "editor/files.h"

#include "editor/mapsize.h"
#include "editor/state.h"
#include "editor_fixture.h"
#include "file_builders.h"

namespace {

using namespace editor_test;

// Runs the editor's save and load on small files and compares the resulting bytes and global
// state. A test first loads a tile group with StartWithTileGroup, then fills Map and MapHeader or
// writes a map file, and calls SaveAs or LoadFrom. Both work on the same globals, so the moment a
// Snapshot is taken decides what a later comparison proves.
class FilesTest : public EditorTest {
 protected:
  // Runs Save or Load with `name` typed into the dialog; true when a message was shown.
  static bool SaveAs(const std::string& name) {
    TypeName(name);
    Save();
    return MessageShown();
  }
  static bool LoadFrom(const std::string& name) {
    TypeName(name);
    Load();
    return MessageShown();
  }
};

TEST_F(FilesTest, NewMapIsSavedAsTheSpecifiedBytes) {
  StartWithTileGroup("TILES.GRP", 3, 40);
  Map[1][0] = _MAP{{5, 0x0102}, 1, 0x0A0B0C0D};
  Map[40][0].TileNum[0] = 9;  // outside the live map: not saved
  ASSERT_FALSE(SaveAs("NEW.MAP"));

  // A 40 x 30 map takes 1256 bytes before the cells plus 40 * 30 cells of 9 bytes, 12056 in all.
  // The buffer starts as zeros, so bytes not set below must be saved as 0.
  Bytes expected(12056, 0);
  // The text has 17 characters; the 18th byte copied is its terminating zero.
  memcpy(expected.data(), "Map Editer File!!", 18);
  const Bytes group = TileGroupBytes(3, 40);
  // The 396 colour bytes, 132 colours of 3 bytes, sit at offset 42 in the tile group file but at
  // offset 40 in the map.
  memcpy(&expected[40], &group[42], 396);
  expected[436] = 40;
  expected[438] = 30;
  memcpy(&expected[440], "TILES.GRP", 9);
  // Cells are stored column by column: Map[1][0] follows the 30 cells of column 0, at 1256 + 270 =
  // 1526.
  const size_t cell = 1256 + 9 * 30;
  // Fields are little-endian without padding: 0x0102 becomes 2, 1.
  const uint8_t cell_bytes[9] = {5, 0, 2, 1, 1, 0x0D, 0x0C, 0x0B, 0x0A};
  memcpy(&expected[cell], cell_bytes, 9);
  EXPECT_TRUE(SameBytes(ReadBytes("NEW.MAP"), expected));
}

TEST_F(FilesTest, TilesAreTransposedAndTheRestKept) {
  // Set before the load: the group brings only tiles 0 and 1, so tile 2 must still hold 0x77
  // afterwards.
  memset(TileImage[2], 0x77, 256);
  StartWithTileGroup("TILES.GRP", 2, 9);
  const Bytes group = TileGroupBytes(2, 9);
  // The file holds a tile by columns, memory holds it by rows. Pixels start at 438, which is 42 +
  // 396, and a tile takes 256 bytes.
  for (int t = 0; t < 2; t++)
    for (int c = 0; c < 16; c++)
      for (int r = 0; r < 16; r++)
        ASSERT_EQ(TileImage[t][r * 16 + c], group[438 + 256 * t + c * 16 + r])
            << t << " " << c << " " << r;
  EXPECT_EQ(TileImage[0][16], group[438 + 1]);  // file byte 1 is row 1, column 0
  EXPECT_EQ(TileImage[2][0], 0x77);
  EXPECT_EQ(0, memcmp(Palette, &group[42], 396));
  // Unary plus hands the macro a promoted copy, so no reference is bound to the header field
  // itself.
  EXPECT_EQ(+TileHeader.MaxTile, 2);
}

TEST_F(FilesTest, EmptyTileGroupChangesOnlyHeaderAndColours) {
  StartWithTileGroup("TILES.GRP", 5, 1);
  const Snapshot before;
  StartWithTileGroup("EMPTY.GRP", 0, 2);
  const Snapshot after;
  EXPECT_TRUE(after.tiles == before.tiles);
  EXPECT_EQ(+TileHeader.MaxTile, 0);
  EXPECT_EQ(0, memcmp(Palette, &TileGroupBytes(0, 2)[42], 396));
  // Colours from 132 up, starting at byte 396, do not come from the tile group and must stay.
  EXPECT_TRUE(
      std::equal(after.palette.begin() + 396, after.palette.end(), before.palette.begin() + 396));
}

TEST_F(FilesTest, SaveThenLoadGivesBackHeaderAndCells) {
  StartWithTileGroup("TILES.GRP", 3, 4);
  // Unequal sides make a mix-up of width and height show.
  MapHeader.MaxX = 100;
  MapHeader.MaxY = 77;
  for (int x = 0; x < 100; x++)
    for (int y = 0; y < 77; y++) Map[x][y] = CellPattern(x, y, 3);
  MapHeader.EneryMax = 12;
  strcpy(MapHeader.EneryFile[14], "ENEMY.DAT");
  MapHeader.EneryDH[49] = 200;
  ASSERT_FALSE(SaveAs("ROUND.MAP"));
  // Taken before the globals are cleared, so the load has to bring back everything the snapshot
  // covers.
  const Snapshot saved;
  memset(Map, 0, sizeof Map);
  memset(&MapHeader, 0, sizeof MapHeader);
  ASSERT_FALSE(LoadFrom("ROUND.MAP"));
  EXPECT_TRUE(Snapshot() == saved);
}

TEST_F(FilesTest, LoadedMapIsSavedBackByteForByte) {
  StartWithTileGroup("TILES.GRP", 3, 8);
  const Bytes file = MapBytes(57, 41, "TILES.GRP", 8);
  WriteBytes("GAME.MAP", file);
  ASSERT_FALSE(LoadFrom("GAME.MAP"));
  // The last cell of a 57 x 41 map, so a load that stops early fails here.
  EXPECT_TRUE(SameCell(Map[56][40], CellPattern(56, 40, 8)));
  ASSERT_FALSE(SaveAs("AGAIN.MAP"));
  EXPECT_TRUE(SameBytes(ReadBytes("AGAIN.MAP"), file));
}

TEST_F(FilesTest, LoadingTwiceIsLoadingOnce) {
  StartWithTileGroup("TILES.GRP", 3, 8);
  WriteBytes("GAME.MAP", MapBytes(45, 35, "TILES.GRP", 8));
  ASSERT_FALSE(LoadFrom("GAME.MAP"));
  const Snapshot once;
  ASSERT_FALSE(LoadFrom("GAME.MAP"));
  EXPECT_TRUE(Snapshot() == once);
}

TEST_F(FilesTest, SmallerMapLeavesTheCellsBeyondIt) {
  StartWithTileGroup("TILES.GRP", 3, 8);
  MapHeader.MaxX = MapHeader.MaxY = 100;
  // Fills the whole array, also outside the 100 x 100 map, with a pattern the file does not use.
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++) Map[x][y] = CellPattern(x, y, 99);
  WriteBytes("SMALL.MAP", MapBytes(40, 30, "TILES.GRP", 8));
  ASSERT_FALSE(LoadFrom("SMALL.MAP"));
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++) {
      const _MAP want = x < 40 && y < 30 ? CellPattern(x, y, 8) : CellPattern(x, y, 99);
      ASSERT_TRUE(SameCell(Map[x][y], want)) << x << "," << y;
    }
  MapXlenPlus(10);  // growing shows the old cells again
  // The width went from 40 to 50, so column 45 is live again.
  EXPECT_TRUE(SameCell(Map[45][0], CellPattern(45, 0, 99)));
}

TEST_F(FilesTest, LoadLeavesViewToolsLayerAndUpperColoursAlone) {
  StartWithTileGroup("TILES.GRP", 3, 8);
  WriteBytes("OTHER.GRP", TileGroupBytes(7, 50));
  WriteBytes("GAME.MAP", MapBytes(40, 30, "OTHER.GRP", 8));
  // This view lies beyond the 40 x 30 map about to be loaded, and the load still must not move it.
  WorkX = 60;
  WorkY = 70;
  PPMPPM = 3;
  MouseTile[0] = 17;
  MouseTile[1] = 230;
  DrawMode = 5;
  WorkSurFace = 1;
  LINEOK = 1;
  TempPage[1234] = 99;
  const Bytes upper(Palette + 396, Palette + 768);
  ASSERT_FALSE(LoadFrom("GAME.MAP"));
  EXPECT_EQ(WorkX, 60);
  EXPECT_EQ(WorkY, 70);
  EXPECT_EQ(PPMPPM, 3);
  EXPECT_EQ(MouseTile[0], 17);
  EXPECT_EQ(MouseTile[1], 230);
  EXPECT_EQ(DrawMode, 5);
  EXPECT_EQ(WorkSurFace, 1);
  EXPECT_EQ(LINEOK, 1);
  EXPECT_EQ(TempPage[1234], 99);
  EXPECT_EQ(Bytes(Palette + 396, Palette + 768), upper);
  // The loaded map's tile group is the one in use, its colours in 0..131.
  EXPECT_EQ(+TileHeader.MaxTile, 7);
  // The colours must be those of OTHER.GRP, built with 50, not with the 8 given for the map. A
  // group of zero tiles will do, as only colour bytes are compared.
  EXPECT_EQ(0, memcmp(Palette, &TileGroupBytes(0, 50)[42], 396));
}

TEST_F(FilesTest, TypedNameOpensTheFileIgnoringCase) {
  StartWithTileGroup("tiles.grp", 3, 8);
  WriteBytes("level1.map", MapBytes(40, 30, "TILES.GRP", 8));
  ASSERT_FALSE(LoadFrom("level1.map"));  // typed in lower case, entered as LEVEL1.MAP
  EXPECT_EQ(+Map[3][2].TileNum[0], CellPattern(3, 2, 8).TileNum[0]);
  ASSERT_FALSE(SaveAs("LEVEL1.MAP"));  // replaces the same file
  // Still two entries: the save reused level1.map and made no LEVEL1.MAP beside it.
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"level1.map", "tiles.grp"}));
}

TEST_F(FilesTest, EmptyNameCancelsWithoutAWord) {
  StartWithTileGroup("TILES.GRP", 3, 8);
  const Snapshot before;
  EXPECT_FALSE(SaveAs(""));
  EXPECT_FALSE(LoadFrom(""));
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"TILES.GRP"});
}

TEST_F(FilesTest, SaveReplacesAnExistingFileWithoutAQuestion) {
  StartWithTileGroup("TILES.GRP", 3, 8);
  // Longer than the new map, so old bytes left at the end would show in the size.
  WriteBytes("OLD.MAP", Bytes(50000, 0xEE));
  ASSERT_FALSE(SaveAs("OLD.MAP"));
  const Bytes saved = ReadBytes("OLD.MAP");
  ASSERT_EQ(saved.size(), 12056u);
  EXPECT_EQ(0, memcmp(saved.data(), "Map Editer File!!", 18));
}

}  // namespace
