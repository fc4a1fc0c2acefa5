// The undo history's bounds: the oldest steps go when the memory is full, the newest
// stay exact; a step bigger than all the memory leaves a history that starts again; and
// a change outside the cells a press can reach still joins its step when the press ends.
#include "editor/undo.h"

#include <cstring>
#include <vector>

#include "editor/mapsize.h"
#include "editor/state.h"
#include "editor_fixture.h"

namespace {

using editor_test::EditorTest;

constexpr size_t kBound = 16u << 20;

std::vector<uint8_t> MapBytes() {
  std::vector<uint8_t> bytes(sizeof Map + 4);
  std::memcpy(bytes.data(), Map, sizeof Map);
  std::memcpy(bytes.data() + sizeof Map, &MapHeader.MaxX, 2);
  std::memcpy(bytes.data() + sizeof Map + 2, &MapHeader.MaxY, 2);
  return bytes;
}

void FillEveryCell(uint16_t tile) {
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++) Map[x][y].TileNum[0] = uint16_t(tile + x + y);
}

class UndoTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    MapHeader.MaxX = MapHeader.MaxY = MAP_SIZE;
    UndoForget();
  }
};

// Every cell changed in each step: 22500 changes, about 450 KB a step.
TEST_F(UndoTest, FullMemoryDropsTheOldestStepsAndKeepsTheNewestExact) {
  std::vector<std::vector<uint8_t>> states{MapBytes()};
  for (int step = 1; step <= 60; step++) {
    FillEveryCell(uint16_t(step * 3));
    UndoAfterPass(true, true);
    states.push_back(MapBytes());
    ASSERT_LE(UndoMemory(), kBound + (1u << 22)) << "step " << step;
  }
  const int kept = UndoSteps();
  EXPECT_LT(kept, 60);
  EXPECT_GT(kept, 20);
  for (int k = 1; k <= kept; k++) {
    ASSERT_TRUE(Undo()) << k;
    ASSERT_EQ(MapBytes(), states[60 - k]) << "after " << k << " undos";
  }
  EXPECT_FALSE(Undo()) << "the dropped steps are gone";
  for (int k = 1; k <= kept; k++) ASSERT_TRUE(Redo());
  EXPECT_EQ(MapBytes(), states[60]);
}

// Many small steps: the oldest go once there are more than the steps ring holds.
TEST_F(UndoTest, ManySmallStepsKeepTheNewest) {
  constexpr int kSteps = 17000;
  for (int step = 1; step <= kSteps; step++) {
    Map[step % 40][step / 40 % 20].TileNum[0] = uint16_t(step);
    UndoAfterPass(true, true);
  }
  const int kept = UndoSteps();
  EXPECT_LT(kept, kSteps);
  EXPECT_GE(kept, 16000);
  const std::vector<uint8_t> newest = MapBytes();
  for (int k = 0; k < kept; k++) ASSERT_TRUE(Undo());
  EXPECT_FALSE(Undo());
  // Undone as far as it goes: every cell holds the last step before the kept ones.
  const int oldest_kept = kSteps - kept + 1;
  for (int step = oldest_kept; step <= kSteps; step++) {
    const uint16_t t = Map[step % 40][step / 40 % 20].TileNum[0];
    ASSERT_LT(t, oldest_kept) << "step " << step << " was not undone";
  }
  while (Redo()) {
  }
  EXPECT_EQ(MapBytes(), newest);
}

// A press that goes on changing every cell until it alone fills the memory: it cannot be
// kept, and the history starts again from the map as it is, which undo does not change.
TEST_F(UndoTest, AStepBiggerThanTheMemoryStartsTheHistoryAgain) {
  // 1271 cells in reach of the view each pass: 700 passes hold more than the memory.
  for (int pass = 1; pass <= 700; pass++) {
    FillEveryCell(uint16_t(pass * 7));
    UndoAfterPass(true, false);
  }
  UndoAfterPass(false, false);
  const std::vector<uint8_t> now = MapBytes();
  while (Undo()) {
  }
  EXPECT_LE(UndoMemory(), kBound + (1u << 22));
  // Whatever is left undoable ends at a state the map really had, never a mix.
  EXPECT_NE(Map[0][0].TileNum[0], 0) << "the start of the press was kept, which cannot fit";
  bool whole = true;
  for (int x = 0; x < MAP_SIZE && whole; x++)
    for (int y = 0; y < MAP_SIZE && whole; y++)
      whole = Map[x][y].TileNum[0] - x - y == Map[0][0].TileNum[0];
  EXPECT_TRUE(whole);
  while (Redo()) {
  }
  EXPECT_EQ(MapBytes(), now);
}

// Outside the reach of the view (a program could change any cell): found when the press
// ends, in the same step.
TEST_F(UndoTest, FarCellsJoinTheStepWhenThePressEnds) {
  const std::vector<uint8_t> before = MapBytes();
  Map[0][0].TileNum[0] = 5;
  UndoAfterPass(true, false);
  Map[149][149].Galsu = 1;
  UndoAfterPass(true, false);
  UndoAfterPass(false, false);
  EXPECT_EQ(UndoSteps(), 1);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(MapBytes(), before);
}

TEST_F(UndoTest, ShrinkStepBringsBackItsSizeAndCellsAndTheViewStaysInTheMap) {
  FillEveryCell(1);
  UndoAfterPass(false, false);
  UndoForget();
  const std::vector<uint8_t> before = MapBytes();
  WorkX = 110;
  WorkY = 130;
  MapXlenMinus(10);
  MapYlenMinus(10);
  UndoAfterPass(true, true);
  const std::vector<uint8_t> after = MapBytes();
  ASSERT_TRUE(Undo());
  EXPECT_EQ(MapBytes(), before);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(MapBytes(), after);
  EXPECT_LE(WorkX + VIEW_COLUMNS, MapHeader.MaxX);
  EXPECT_LE(WorkY + VIEW_ROWS, MapHeader.MaxY);
}

}  // namespace
