// The drawing tools: pixels to cells through the view, the figures, the active layer only,
// and figures reaching past the grid.
#include "editor/tools.h"

#include <set>
#include <utility>

#include "editor/state.h"
#include "editor_fixture.h"

namespace {

using editor_test::EditorTest;
using Cell = std::pair<int, int>;
using Cells = std::set<Cell>;

// Every cell of the grid whose active-layer tile is `tile`.
Cells CellsWith(int tile) {
  Cells cells;
  // The whole grid is searched, not just the view or the map's current size, so a stray cell set
  // anywhere makes the comparison fail.
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++)
      if (Map[x][y].TileNum[WorkSurFace] == tile) cells.insert({x, y});
  return cells;
}

// Both corners belong to the block. Corners in the wrong order give an empty set.
Cells Block(int x1, int y1, int x2, int y2) {
  Cells cells;
  for (int x = x1; x <= x2; x++)
    for (int y = y1; y <= y2; y++) cells.insert({x, y});
  return cells;
}

enum class Figure { Pixel, Line, Box, FillBox };

// work_x and work_y count cells, while x, y, x2 and y2 are screen pixels. A cell is pixel / 16
// plus the view's start: pixel (17,33) with the view at 10,5 is cell (11,7). Figure::Pixel ignores
// x2 and y2.
struct FigureCase {
  const char* what;
  Figure figure;
  int work_x, work_y;
  int x, y, x2, y2;
  Cells expected;
  // Lets GoogleTest print the description of a failing case instead of its raw bytes.
  friend void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.what; }
};

class FigureTest : public EditorTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(FigureTest, SetsExactlyTheExpectedCells) {
  const FigureCase& c = GetParam();
  WorkX = int16_t(c.work_x);
  WorkY = int16_t(c.work_y);
  // Tile 7 marks what the figure set. Tile 0 would not do, as the cells left alone hold it.
  switch (c.figure) {
    case Figure::Pixel: TilePixel(c.x, c.y, 7); break;
    case Figure::Line: TileLine(c.x, c.y, c.x2, c.y2, 7); break;
    case Figure::Box: TileBox(c.x, c.y, c.x2, c.y2, 7); break;
    case Figure::FillBox: TileFillBox(c.x, c.y, c.x2, c.y2, 7); break;
  }
  EXPECT_EQ(CellsWith(7), c.expected) << c.what;
}

Cells BoxBorder(int x1, int y1, int x2, int y2) {
  Cells cells = Block(x1, y1, x2, y2);
  // A box one or two cells wide or high has no interior, so nothing is erased and the border
  // equals the block.
  for (int x = x1 + 1; x < x2; x++)
    for (int y = y1 + 1; y < y2; y++) cells.erase({x, y});
  return cells;
}

Cells InGrid(Cells cells) {
  // For the box from (148,139) to (150,150) this drops column 150 and row 150. What stays is
  // column 148 and the top row; the lost sides are not moved inward to 149.
  std::erase_if(cells, [](const Cell& c) { return c.first >= MAP_SIZE || c.second >= MAP_SIZE; });
  return cells;
}

// A release at x 640 or y 480 is one past the screen: with the view at 110,120 it means cell
// (150,150), just outside the grid. A slanting line, whose ends share neither row nor column, sets
// nothing. The test names use the index because the descriptions contain characters that
// GoogleTest does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Tools, FigureTest,
    ::testing::Values(
        FigureCase{"point, view at 0,0", Figure::Pixel, 0, 0, 17, 33, 0, 0, {{1, 2}}},
        FigureCase{"point, view at 10,5", Figure::Pixel, 10, 5, 17, 33, 0, 0, {{11, 7}}},
        FigureCase{"line left to right", Figure::Line, 0, 0, 5, 5, 100, 12, Block(0, 0, 6, 0)},
        FigureCase{"line right to left", Figure::Line, 0, 0, 100, 12, 5, 5, Block(0, 0, 6, 0)},
        FigureCase{"line down a column", Figure::Line, 3, 2, 20, 300, 30, 40, Block(4, 4, 4, 20)},
        FigureCase{"slanting line", Figure::Line, 0, 0, 5, 5, 40, 40, {}},
        FigureCase{"line in one cell", Figure::Line, 0, 0, 3, 3, 12, 14, {{0, 0}}},
        FigureCase{"box in one cell", Figure::Box, 0, 0, 3, 3, 12, 14, {{0, 0}}},
        FigureCase{"filled box in one cell", Figure::FillBox, 0, 0, 3, 3, 12, 14, {{0, 0}}},
        FigureCase{"box 4x3", Figure::Box, 0, 0, 0, 0, 63, 47, BoxBorder(0, 0, 3, 2)},
        FigureCase{"box 4x3 dragged backwards", Figure::Box, 0, 0, 63, 47, 0, 0,
                   BoxBorder(0, 0, 3, 2)},
        FigureCase{"filled box 4x3", Figure::FillBox, 0, 0, 0, 0, 63, 47, Block(0, 0, 3, 2)},
        FigureCase{"box one cell high", Figure::Box, 2, 1, 0, 0, 63, 15, Block(2, 1, 5, 1)},
        FigureCase{"box released under the panel", Figure::Box, 0, 0, 0, 0, 31, 480,
                   BoxBorder(0, 0, 1, 30)},
        // Figures reaching past the grid: the cells outside are skipped.
        FigureCase{"line to row 150", Figure::Line, 0, 120, 0, 300, 0, 480, Block(0, 138, 0, 149)},
        FigureCase{"line to column 150", Figure::Line, 110, 0, 600, 0, 640, 0,
                   Block(147, 0, 149, 0)},
        FigureCase{"box past the corner", Figure::Box, 110, 120, 608, 304, 640, 480,
                   InGrid(BoxBorder(148, 139, 150, 150))},
        FigureCase{"filled box past the corner", Figure::FillBox, 110, 120, 608, 304, 640, 480,
                   Block(148, 139, 149, 149)}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

using ToolTest = EditorTest;

TEST_F(ToolTest, TileToolsChangeOnlyTheActiveLayer) {
  // All fields start with distinct values, so a write to the other layer, the attribute or the
  // event shows up below.
  Map[3][4] = _MAP{{11, 22}, 1, 0xA1B2C3D4};
  WorkSurFace = 1;
  TilePixel(3 * 16, 4 * 16, 200);
  TileLine(3 * 16, 4 * 16, 3 * 16 + 5, 4 * 16 + 5, 201);
  TileFillBox(3 * 16, 4 * 16, 3 * 16, 4 * 16, 202);
  TileBox(3 * 16, 4 * 16, 3 * 16, 4 * 16, 203);
  // The unary plus passes a promoted copy, so EXPECT_EQ binds no reference to a field of the
  // 9-byte cell, and 8-bit values are printed as numbers.
  EXPECT_EQ(+Map[3][4].TileNum[0], 11);
  EXPECT_EQ(+Map[3][4].TileNum[1], 203);
  EXPECT_EQ(+Map[3][4].Galsu, 1);
  EXPECT_EQ(+Map[3][4].ExecuteEvent, 0xA1B2C3D4u);
}

TEST_F(ToolTest, PickStoresTheLowEightBitsOfTheActiveLayer) {
  Map[2][1].TileNum[0] = 300;
  Map[2][1].TileNum[1] = 5;
  // The last argument chooses which entry of MouseTile receives the tile. Tile 300 is 256 + 44, so
  // 44 is stored, while the map keeps 300.
  TileCucul(2 * 16 + 3, 16 + 9, 1);
  EXPECT_EQ(+MouseTile[1], 44);
  EXPECT_EQ(+MouseTile[0], 0);
  WorkSurFace = 1;
  TileCucul(2 * 16, 16, 0);
  EXPECT_EQ(+MouseTile[0], 5);
  EXPECT_EQ(+Map[2][1].TileNum[0], 300);
}

TEST_F(ToolTest, AttributeBelongsToTheCellNotTheLayer) {
  WorkX = 10;
  WorkSurFace = 1;
  // Pixel (0,0) with WorkX 10 is cell (10,0). The attribute is set with layer 1 active and cleared
  // with layer 0 active, through another pixel of the same cell.
  TileWeapon(0, 0, 1);
  EXPECT_EQ(+Map[10][0].Galsu, 1);
  WorkSurFace = 0;
  TileWeapon(5, 5, 0);
  EXPECT_EQ(+Map[10][0].Galsu, 0);
  EXPECT_EQ(+Map[10][0].TileNum[0], 0);
  EXPECT_EQ(+Map[10][0].TileNum[1], 0);
}

TEST_F(ToolTest, SingleCellToolsSkipCellsOutsideTheGrid) {
  WorkX = 140;
  WorkY = 140;
  // A trap for clamping: if the pick were moved to the nearest cell of the grid, MouseTile[0]
  // would become 9 instead of staying 3.
  Map[149][149].TileNum[0] = 9;
  MouseTile[0] = 3;
  TilePixel(639, 319, 7);  // cell (179, 159)
  TileWeapon(639, 319, 1);
  TileCucul(639, 319, 0);
  EXPECT_EQ(+MouseTile[0], 3);
  EXPECT_TRUE(CellsWith(7).empty());
  TilePixel(159, 159, 7);  // cell (149, 149), the last of the grid
  EXPECT_EQ(CellsWith(7), (Cells{{149, 149}}));
}

}  // namespace
