// Map size and scrolling: whole steps or nothing, and what shrinking clears.
#include "editor/mapsize.h"

#include <ostream>

#include "editor/state.h"
#include "editor_fixture.h"

namespace {

using editor_test::EditorTest;

// Drives the map's resize and scroll functions and checks the size, the view position and the
// cells they leave behind. A table row names an Op, which Apply turns into a call on the globals
// MapHeader, WorkX and WorkY, and the outcome is compared as a View. The shrink tests instead fill
// all of Map with a known pattern and look for changed cells.
enum class Op { XPlus, YPlus, XMinus, YMinus, Left, Right, Up, Down };

// The step is 8 bits wide, as the table rows cast it, so a row can ask for 255 at most.
void Apply(Op op, uint8_t step) {
  switch (op) {
    case Op::XPlus: MapXlenPlus(step); break;
    case Op::YPlus: MapYlenPlus(step); break;
    case Op::XMinus: MapXlenMinus(step); break;
    case Op::YMinus: MapYlenMinus(step); break;
    case Op::Left: MapLeftScroll(step); break;
    case Op::Right: MapRightScroll(step); break;
    case Op::Up: MapUpScroll(step); break;
    case Op::Down: MapDownScroll(step); break;
  }
}

// Plain int members take both the unsigned map sizes and the signed view position without
// narrowing.
struct View {
  int max_x, max_y, work_x, work_y;
  bool operator==(const View&) const = default;
};

// Lets a failed comparison print as "40x30 at 0,10" instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const View& v) {
  return os << v.max_x << "x" << v.max_y << " at " << v.work_x << "," << v.work_y;
}

struct SizeCase {
  View start;
  Op op;
  int step;
  View result;
  // Found by the test framework through argument lookup. It prints the start and the request; the
  // result appears in the failed comparison.
  friend void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.start << " op " << int(c.op) << " step " << c.step;
  }
};

class SizeTest : public EditorTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeTest, MakesTheWholeStepOrNothing) {
  const SizeCase& c = GetParam();
  MapHeader.MaxX = uint16_t(c.start.max_x);
  MapHeader.MaxY = uint16_t(c.start.max_y);
  WorkX = int16_t(c.start.work_x);
  WorkY = int16_t(c.start.work_y);
  Apply(c.op, uint8_t(c.step));
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((View{MapHeader.MaxX, MapHeader.MaxY, WorkX, WorkY}), c.result);
}

// Sizes stay within 40 x 30 and 150 x 150, and the view covers 40 x 20 cells. Scrolling right by
// 10 from 50 on a width of 100 ends at 60 + 40 = 100 and is done; from 51 it would reach 101 and
// is refused. A step of 255 from width 40 gives 295, which must not wrap to 39 in 8 bits. Moving
// the view back while shrinking keeps its far edge on the map: 15 + 40 fits in 60, and 5 + 40 fits
// in 50.
INSTANTIATE_TEST_SUITE_P(
    MapSize, SizeTest,
    ::testing::Values(
        // The new 40 x 30 map.
        SizeCase{{40, 30, 0, 0}, Op::XMinus, 1, {40, 30, 0, 0}},
        SizeCase{{40, 30, 0, 0}, Op::XMinus, 10, {40, 30, 0, 0}},
        SizeCase{{40, 30, 0, 0}, Op::YMinus, 1, {40, 30, 0, 0}},
        SizeCase{{40, 30, 0, 0}, Op::YMinus, 10, {40, 30, 0, 0}},
        SizeCase{{40, 30, 0, 0}, Op::Right, 1, {40, 30, 0, 0}},
        SizeCase{{40, 30, 0, 0}, Op::Down, 1, {40, 30, 0, 1}},
        SizeCase{{40, 30, 0, 0}, Op::Down, 10, {40, 30, 0, 10}},
        SizeCase{{40, 30, 0, 10}, Op::Down, 1, {40, 30, 0, 10}},
        SizeCase{{40, 30, 0, 10}, Op::Up, 10, {40, 30, 0, 0}},
        // Growing up to 150.
        SizeCase{{141, 30, 0, 0}, Op::XPlus, 10, {141, 30, 0, 0}},
        SizeCase{{140, 30, 0, 0}, Op::XPlus, 10, {150, 30, 0, 0}},
        SizeCase{{150, 30, 0, 0}, Op::XPlus, 1, {150, 30, 0, 0}},
        SizeCase{{40, 141, 0, 0}, Op::YPlus, 10, {40, 141, 0, 0}},
        SizeCase{{40, 149, 0, 0}, Op::YPlus, 1, {40, 150, 0, 0}},
        SizeCase{{40, 30, 0, 0}, Op::XPlus, 255, {40, 30, 0, 0}},
        // Scrolling left and up.
        SizeCase{{100, 30, 5, 0}, Op::Left, 10, {100, 30, 5, 0}},
        SizeCase{{100, 30, 5, 0}, Op::Left, 5, {100, 30, 0, 0}},
        SizeCase{{100, 30, 1, 0}, Op::Left, 1, {100, 30, 0, 0}},
        SizeCase{{100, 30, 0, 0}, Op::Left, 1, {100, 30, 0, 0}},
        SizeCase{{40, 100, 0, 9}, Op::Up, 10, {40, 100, 0, 9}},
        // Scrolling right and down up to the edge.
        SizeCase{{100, 30, 50, 0}, Op::Right, 10, {100, 30, 60, 0}},
        SizeCase{{100, 30, 51, 0}, Op::Right, 10, {100, 30, 51, 0}},
        SizeCase{{100, 30, 59, 0}, Op::Right, 1, {100, 30, 60, 0}},
        SizeCase{{40, 100, 0, 80}, Op::Down, 1, {40, 100, 0, 80}},
        // Shrinking moves the view back by the whole step, not below 0.
        SizeCase{{60, 30, 15, 0}, Op::XMinus, 10, {50, 30, 5, 0}},
        SizeCase{{100, 30, 20, 0}, Op::XMinus, 1, {99, 30, 19, 0}},
        SizeCase{{100, 30, 0, 0}, Op::XMinus, 10, {90, 30, 0, 0}},
        SizeCase{{49, 30, 0, 0}, Op::XMinus, 10, {49, 30, 0, 0}},
        SizeCase{{50, 30, 0, 0}, Op::XMinus, 10, {40, 30, 0, 0}},
        SizeCase{{40, 40, 0, 3}, Op::YMinus, 10, {40, 30, 0, 0}},
        SizeCase{{40, 39, 0, 3}, Op::YMinus, 10, {40, 39, 0, 3}},
        // A view left past a smaller loaded map: the tests still apply as written.
        SizeCase{{40, 30, 100, 100}, Op::Right, 1, {40, 30, 100, 100}},
        SizeCase{{40, 30, 100, 100}, Op::Left, 10, {40, 30, 90, 100}},
        SizeCase{{40, 30, 100, 100}, Op::Up, 10, {40, 30, 100, 90}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Each cell gets distinct values in every field, so any change shows.
_MAP Pattern(int x, int y) {
  // The added 1 and 2 keep both tile numbers above zero even at cell 0,0, so a cleared tile
  // differs from an untouched one. Cell 50,0 gets 7551 and 52.
  return _MAP{{uint16_t(x * 151 + y + 1), uint16_t(x + y * 151 + 2)},
              uint8_t(x ^ y),
              uint32_t(x * 1000 + y)};
}

// Covers cells outside the live map too, so a write beyond its edges is caught.
void FillPattern() {
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++) Map[x][y] = Pattern(x, y);
}

// Compares raw bytes, so a change in any field counts, not just in the tile numbers.
bool SameCell(const _MAP& a, const _MAP& b) { return memcmp(&a, &b, sizeof a) == 0; }

using ShrinkTest = EditorTest;

TEST_F(ShrinkTest, WidthClearsOnlyTheActiveTilesOfTheRemovedColumns) {
  FillPattern();
  MapHeader.MaxX = 60;
  MapHeader.MaxY = 45;
  MapXlenMinus(10);
  // Growing back must neither restore the cleared tiles nor clear more.
  MapXlenPlus(10);
  ASSERT_EQ(+MapHeader.MaxX, 60);
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++) {
      _MAP expected = Pattern(x, y);
      // Width went from 60 to 50, so columns 50 to 59 lose layer 0, but only in the 45 live rows.
      // The other layer and the remaining fields stay.
      if (x >= 50 && x < 60 && y < 45) expected.TileNum[0] = 0;
      ASSERT_TRUE(SameCell(Map[x][y], expected)) << x << "," << y;
    }
}

TEST_F(ShrinkTest, HeightClearsOnlyTheActiveTilesOfTheRemovedRows) {
  FillPattern();
  MapHeader.MaxX = 70;
  MapHeader.MaxY = 31;
  // Makes the second layer active, so the clearing must hit TileNum[1] and leave TileNum[0].
  WorkSurFace = 1;
  MapYlenMinus(1);
  EXPECT_EQ(+MapHeader.MaxY, 30);
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++) {
      _MAP expected = Pattern(x, y);
      // Only row 30 was removed. Its cells from column 70 on were outside the map and keep their
      // tiles.
      if (y == 30 && x < 70) expected.TileNum[1] = 0;
      ASSERT_TRUE(SameCell(Map[x][y], expected)) << x << "," << y;
    }
}

}  // namespace
