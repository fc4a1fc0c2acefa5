// The generated default data: file sizes, the palette's fixed colours, and the layouts of
// the sample tile group and sample map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/state.h"

namespace {

// A file that can't be opened gives an empty vector, so the callers' size checks report it as a
// failure.
std::vector<uint8_t> ReadData(const char* name) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen((std::string(TARNEK_DATA_DIR) + "/" + name).c_str(), "rb");
  if (!f) return bytes;
  uint8_t buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  return bytes;
}

TEST(DefaultData, FixedSizeFilesHaveTheirSizes) {
  const struct {
    const char* name;
    size_t size;
  } files[] = {{"STAND.PAL", 768}, {"HFONT.FNT", 11520}, {"EFONT.FNT", 4096}};
  for (const auto& file : files) EXPECT_EQ(ReadData(file.name).size(), file.size) << file.name;
}

TEST(DefaultData, PaletteHasDistinctFrameAndCursorColours) {
  const std::vector<uint8_t> pal = ReadData("STAND.PAL");
  // Must stop the test on a wrong size, because colour(255) reads bytes 765 to 767.
  ASSERT_EQ(pal.size(), 768u);
  auto colour = [&](int i) {
    return std::vector<uint8_t>(pal.begin() + 3 * i, pal.begin() + 3 * i + 3);
  };
  EXPECT_EQ(colour(255), (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_NE(colour(254), colour(255));
  EXPECT_NE(colour(254), colour(0));
  EXPECT_NE(colour(200), colour(100));
  EXPECT_NE(colour(200), colour(0));
  EXPECT_NE(colour(100), colour(0));
}

// Loads both sample files afresh for each test and copies their headers out of the raw bytes. A
// file shorter than its header fails SetUp, and the test body is then not run.
class SampleFiles : public testing::Test {
 protected:
  void SetUp() override {
    til = ReadData("SAMPLE.TIL");
    map = ReadData("SAMPLE.MAP");
    ASSERT_GE(til.size(), sizeof(_TILEHEADER));
    ASSERT_GE(map.size(), sizeof(_MAPHEADER));
    std::memcpy(&tile_header, til.data(), sizeof tile_header);
    std::memcpy(&map_header, map.data(), sizeof map_header);
  }
  // Pixel (column c, row r) of tile t: the file stores each tile column by column.
  uint8_t TilePixel(int t, int c, int r) const { return til[438 + 256 * t + c * 16 + r]; }
  // Cells of 9 bytes follow the 1256 bytes before them, column by column. With MaxY = 30, cell (2,
  // 5) is number 65 and starts at byte 1256 + 585 = 1841. Nothing checks the range, so x and y
  // must stay below MaxX and MaxY. The copy avoids reading a _MAP at an unaligned address.
  _MAP Cell(int x, int y) const {
    _MAP cell;
    std::memcpy(&cell, map.data() + 1256 + 9 * (x * map_header.MaxY + y), sizeof cell);
    return cell;
  }

  std::vector<uint8_t> til, map;
  _TILEHEADER tile_header;
  _MAPHEADER map_header;
};

TEST_F(SampleFiles, TileGroupHoldsItsTilesAndBlackColourZero) {
  EXPECT_GE(tile_header.MaxTile, 120);
  EXPECT_LE(tile_header.MaxTile, TILE_COUNT);
  // Exact, so neither a cut-off tile nor trailing bytes pass: 120 tiles would make 438 + 30720 =
  // 31158 bytes.
  EXPECT_EQ(til.size(), 438u + 256u * tile_header.MaxTile);
  for (int c = 0; c < 3; c++) EXPECT_EQ(tile_header.PaletteData[0][c], 0);
}

TEST_F(SampleFiles, TileZeroIsQuietGround) {
  // Counts the pixels of each palette index; the number of non-zero entries is the number of
  // distinct indices in the tile.
  int used[256] = {};
  for (int c = 0; c < 16; c++)
    for (int r = 0; r < 16; r++) used[TilePixel(0, c, r)]++;
  int colours = 0;
  for (int n : used) colours += n > 0;
  EXPECT_LE(colours, 4);
  EXPECT_EQ(used[0], 0) << "tile 0 must not show the frame's black";
}

TEST_F(SampleFiles, MapNamesTheGroupAndHoldsItsCells) {
  EXPECT_STREQ(map_header.code, "Map Editer File!!");
  EXPECT_STREQ(map_header.TileFileName, "SAMPLE.TIL");
  EXPECT_GE(map_header.MaxX, 40);
  EXPECT_LE(map_header.MaxX, MAP_SIZE);
  EXPECT_GE(map_header.MaxY, 30);
  EXPECT_LE(map_header.MaxY, MAP_SIZE);
  // The smallest map allowed here, 40 by 30, would take 1256 + 10800 = 12056 bytes.
  EXPECT_EQ(map.size(), 1256u + 9u * map_header.MaxX * map_header.MaxY);
  // The map carries its own copy of the group's 132 colours, and the two must stay equal.
  EXPECT_EQ(std::memcmp(map_header.PaletteData, tile_header.PaletteData, 396), 0);
  // 455 + 801 = 1256, so this range runs right up to the first cell.
  const uint8_t* carried = map.data() + 455;
  EXPECT_EQ(std::count(carried, carried + 801, 0), 801) << "carried fields are zero";
}

TEST_F(SampleFiles, MapCellsUseTheGroupsTilesWithMarkersAttributesAndEvents) {
  int layer1 = 0, marked = 0, events = 0;
  for (int x = 0; x < map_header.MaxX; x++)
    for (int y = 0; y < map_header.MaxY; y++) {
      const _MAP cell = Cell(x, y);
      // Tile numbers count from 0, so MaxTile itself is already outside the group.
      EXPECT_LT(cell.TileNum[0], tile_header.MaxTile);
      EXPECT_LT(cell.TileNum[1], tile_header.MaxTile);
      EXPECT_LE(cell.Galsu, 1);
      // Tile 0 on layer 1 stands for nothing drawn, so only other numbers count as use of the
      // layer.
      layer1 += cell.TileNum[1] != 0;
      marked += cell.Galsu == 1;
      events += cell.ExecuteEvent != 0;
    }
  // One cell of each kind is enough; the sample only has to show that each feature occurs.
  EXPECT_GT(layer1, 0);
  EXPECT_GT(marked, 0);
  EXPECT_GT(events, 0);
}

}  // namespace
