// The byte layouts: what loading refuses, where each cell and tile pixel lies, and the
// drawing definitions every program shares.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "format/mapfile.h"
#include "format/tilefile.h"
#include "format/tilepixels.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A map file has a header of 1256 bytes and 9 bytes per cell. Width and height are little-endian
// at 436 and 438, the tile group's name starts at 440, and everything else stays zero. The name is
// copied with its NUL.
Bytes MapOf(int w, int h, const char* tiles = "A.TIL") {
  Bytes b(1256 + 9 * size_t(w) * h);
  b[436] = uint8_t(w), b[437] = uint8_t(w >> 8), b[438] = uint8_t(h), b[439] = uint8_t(h >> 8);
  std::memcpy(&b[440], tiles, std::strlen(tiles) + 1);
  return b;
}

// Takes its own copy, so the caller's bytes stay whole.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

struct MapCase {
  const char* what;
  Bytes bytes;
  MapProblem problem;
};

TEST(MapLayout, CheckRefusesWhatLoadingCannotTake) {
  Bytes no_nul = MapOf(2, 2);
  // Fills the 15 bytes of the name. The byte after them is still 0, so a search for the NUL that
  // ran past the field would wrongly accept this file.
  std::memset(&no_nul[440], 'A', 15);
  Bytes longer = MapOf(40, 30);
  longer.resize(longer.size() + 5, 0xEE);
  // The files with a bad size hold all the cells they announce, so the size alone is the reason
  // for refusal. The largest map, 150 by 150, takes 1256 + 202500 bytes.
  const MapCase cases[] = {
      {"empty", {}, MapProblem::ShortHeader},
      {"header cut by one", Cut(MapOf(1, 1), 1255), MapProblem::ShortHeader},
      {"width 0", MapOf(0, 5), MapProblem::BadSize},
      {"height 0", MapOf(5, 0), MapProblem::BadSize},
      {"width 151", MapOf(151, 1), MapProblem::BadSize},
      {"height 151", MapOf(1, 151), MapProblem::BadSize},
      {"last cell cut", Cut(MapOf(3, 4), 1256 + 9 * 12 - 1), MapProblem::ShortCells},
      {"name without NUL", no_nul, MapProblem::NoTileName},
      {"smallest", MapOf(1, 1), MapProblem::None},
      {"largest", MapOf(150, 150), MapProblem::None},
      {"bytes after the cells", longer, MapProblem::None},
  };
  for (const MapCase& c : cases)
    EXPECT_EQ(CheckMapFile(c.bytes.data(), c.bytes.size()), c.problem) << c.what;
}

TEST(MapLayout, CellsLieColumnAfterColumnWhateverTheGridsStride) {
  Bytes in = MapOf(3, 5);
  // Starts after the header, whose size fields must stay valid for reading the cells.
  for (size_t i = 1256; i < in.size(); i++) in[i] = uint8_t(i * 7);
  _MAPHEADER header;
  ReadMapHeader(in.data(), header);
  // The editor's grid has columns of 150 cells, the file columns of MaxY cells.
  std::vector<_MAP> grid(150 * 150);
  ReadMapCells(in.data(), header, grid.data(), 150);
  // Column 2, row 4 is entry 304 of the grid, but in the file, with columns of 5, it is cell 2 * 5
  // + 4 = 14 at byte 1256 + 126 = 1382. Using one stride for both would mix up the columns.
  const _MAP& cell = grid[2 * 150 + 4];
  EXPECT_EQ(std::memcmp(&cell, &in[MapCellOffset(5, 2, 4)], 9), 0);
  EXPECT_EQ(MapCellOffset(30, 1, 0), 1256u + 9 * 30);
  Bytes out(MapFileBytes(header));
  // The buffer must already have the size MapFileBytes gives. Here 15 cells make 1391 bytes, and
  // the result equals the input byte for byte.
  EXPECT_EQ(WriteMapFile(header, grid.data(), 150, out.data()), in.size());
  EXPECT_EQ(out, in);
}

TEST(MapLayout, SaveStampsTheSignatureAndKeepsTheRestOfCode) {
  _MAPHEADER header{};
  std::memset(header.code, 0xAB, sizeof header.code);
  uint8_t colours[396];
  for (int i = 0; i < 396; i++) colours[i] = uint8_t(i);
  StampMapHeader(header, colours);
  EXPECT_STREQ(header.code, "Map Editer File!!");
  // The signature has 17 characters and its NUL, so it takes bytes 0 to 17, and byte 18 is the
  // first that must survive.
  EXPECT_EQ(uint8_t(header.code[18]), 0xAB);
  // The last of 132 colours with 3 bytes each: 131 * 3 + 2 = 395, which proves that the palette is
  // copied to its end.
  EXPECT_EQ(header.PaletteData[131][2], uint8_t(395));
}

TEST(TileLayout, CheckRefusesUnusableGroups) {
  // A tile group has a header of 438 bytes with the tile count at byte 40, little-endian, then 256
  // bytes per tile.
  Bytes group(438 + 256 * 2);
  group[40] = 2;
  Bytes too_many(438);
  // This file also lacks the tiles it announces, so TooMany is expected only if the count is
  // checked before the length.
  too_many[40] = uint8_t(1001 & 0xFF), too_many[41] = uint8_t(1001 >> 8);
  Bytes none(438);
  EXPECT_EQ(CheckTileFile(group.data(), group.size()), TileProblem::None);
  EXPECT_EQ(CheckTileFile(group.data(), group.size() - 1), TileProblem::ShortTiles);
  EXPECT_EQ(CheckTileFile(group.data(), 437), TileProblem::ShortHeader);
  EXPECT_EQ(CheckTileFile(too_many.data(), too_many.size()), TileProblem::TooMany);
  EXPECT_EQ(CheckTileFile(none.data(), none.size()), TileProblem::None);
}

TEST(TileLayout, TilesAreStoredColumnByColumn) {
  Bytes file(438 + 512);
  // Steps of 3 give 256 different values within a tile, so a pixel read from the wrong place
  // cannot match by chance.
  for (size_t i = 438; i < file.size(); i++) file[i] = uint8_t(i * 3 + 1);
  uint8_t tile[256];
  ReadTile(file.data(), 1, tile);
  // The second byte of a tile in the file is column 0, row 1.
  EXPECT_EQ(tile[1 * 16 + 0], file[438 + 256 + 1]);
  EXPECT_EQ(tile[0 * 16 + 1], file[438 + 256 + 16]);
  Bytes out(file.size());
  ReadTile(file.data(), 0, tile);
  WriteTile(tile, 0, out.data());
  ReadTile(file.data(), 1, tile);
  WriteTile(tile, 1, out.data());
  // Writing must undo the turn from columns to rows that reading makes. The comparison starts at
  // 438 because only tile bytes were written to the output.
  EXPECT_TRUE(std::equal(out.begin() + 438, out.end(), file.begin() + 438));
}

TEST(TilePixels, CheckerGridAndMarker) {
  const uint8_t* checker = MISSING_TILE.pixels;
  EXPECT_EQ(checker[0], 255);
  EXPECT_EQ(checker[4], 0);
  EXPECT_EQ(checker[4 * 16], 0);
  // The squares are 4 pixels wide, so going one square right or down changes the colour and doing
  // both restores it.
  EXPECT_EQ(checker[4 * 16 + 4], 255);
  EXPECT_EQ(checker[15 * 16 + 15], 255);
  // Grid lines lie on the first column and row of a cell, not the last, which is why the view has
  // none at its right and bottom edges.
  EXPECT_TRUE(GridPixel(0, 9) && GridPixel(9, 0) && !GridPixel(15, 15));
  EXPECT_TRUE(MarkerPixel(4, 4) && MarkerPixel(11, 11) && !MarkerPixel(3, 4) &&
              !MarkerPixel(12, 11));
  EXPECT_TRUE(Marked(1) && !Marked(0) && !Marked(2));
}

}  // namespace
