// The walk in process on the headless machine: keys reach the walker through port 60h and
// the handler's tables (the console sees none), a step takes 8 ticks of the 70 Hz timer,
// the walker never stands in a wall nor outside the map, and the walk ends on black.
#include "play/play.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lib/display.h"
#include "platform/headless/headless.h"
#include "platform/machine/console.h"
#include "platform/machine/host.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/ports.h"
#include "platform/script/script.h"
#include "play/walker.h"

namespace {

_MAP Cells[MAP_SIZE][MAP_SIZE];
uint8_t Tiles[2][TILE_BYTES];
uint8_t* const TilePointers[2] = {Tiles[0], Tiles[1]};
uint8_t Palette[768];

struct Sample {
  uint64_t tick, time;
  int x, y;
  bool enterable;
};
std::vector<Sample> Samples;
uint64_t Ticks = 0;
PlayWorld World;

// Stands for the system's timer handler: notes where the walker is at every tick.
void Observer() {
  Ticks++;
  Samples.push_back({Ticks, MachineNow(), Walker.x, Walker.y,
                     PlayEnterable(World, Walker.x, Walker.y) &&
                         PlayEnterable(World, Walker.x + Walker.dx, Walker.y + Walker.dy)});
  PortOut(0x20, 0x20);
}

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineReset(MachineSettings{});
    for (auto& column : Cells)
      for (_MAP& c : column) c = _MAP{{0, 1}, 0, 0};
    for (int i = 0; i < 768; i++) Palette[i] = uint8_t(i);
    for (int i = 0; i < TILE_BYTES; i++) Tiles[1][i] = uint8_t(i % 7);
    World = PlayWorld{Cells, 30, 20, TilePointers, 2, Palette, PLAY_WALKER};
    Samples.clear();
    Ticks = 0;
  }
  void Run(const std::string& script, int x, int y) {
    const std::string path = std::filesystem::temp_directory_path() /
                             ("tarnek-play-unit-" + std::to_string(getpid()) + ".txt");
    std::ofstream(path) << script;
    char error[256];
    ASSERT_TRUE(ScriptLoad(path.c_str(), error, sizeof error)) << error;
    std::filesystem::remove(path);
    HeadlessStart();
    InitVesaMode();
    SetInterruptVector(8, Observer);
    TraceStart();
    Play(World, x, y);
    TraceStop();
  }
  static int KeyboardReads() {
    int n = 0;
    for (int i = 0; i < TraceCount(); i++)
      n += TraceAt(i).kind == TraceKind::PortIn && TraceAt(i).port == 0x60;
    return n;
  }
};

TEST_F(PlayTest, HeldKeyStepsEveryEightTicksAndStopsAtTheWall) {
  for (int y = 0; y < 20; y++) Cells[12][y].Galsu = 1;
  // Right held (after E0h) for three seconds, then N, then Escape.
  Run("wait 200\nscan E0\nscan 4D\nwait 180\nscan E0\nscan CD\nscan 31\nscan B1\nwait 20\n"
      "scan 01\nwait 1\nscan 81\nwait 300\n",
      2, 5);
  std::vector<Sample> arrivals;
  for (size_t i = 1; i < Samples.size(); i++) {
    EXPECT_TRUE(Samples[i].enterable) << "tick " << Samples[i].tick;
    if (Samples[i].x != Samples[i - 1].x) arrivals.push_back(Samples[i]);
  }
  ASSERT_EQ(arrivals.size(), 9u) << "from column 2 to the wall's side, column 11";
  EXPECT_EQ(arrivals.back().x, 11);
  const uint64_t tick_units = uint64_t(1193182 / 70) * 1200;
  for (size_t i = 1; i < arrivals.size(); i++) {
    EXPECT_EQ(arrivals[i].tick - arrivals[i - 1].tick, 8u);
    EXPECT_EQ(arrivals[i].time - arrivals[i - 1].time, 8 * tick_units);
  }
  EXPECT_EQ(KeyboardReads(), 8) << "every byte read from port 60h by the handler";
  EXPECT_FALSE(ConsoleKeyAvailable()) << "the console saw a key";
  EXPECT_EQ(GetInterruptVector(8), Observer) << "the timer handed back";
  const uint8_t* dac = DacTable();
  EXPECT_EQ(std::count(dac, dac + 768, 0), 768) << "the fade-out ends on black";
}

// A display slower than the timer (each present outlasts two ticks at this bandwidth)
// shows fewer frames, but the walk keeps its pace: a step still takes 8 ticks on average.
TEST_F(PlayTest, SlowDisplayKeepsThePaceOfTheWalk) {
  MachineSettings slow;
  slow.video_bandwidth = 8000000;  // bytes a second: 38 ms a screen
  MachineReset(slow);
  Run("wait 200\nscan 4D\nwait 120\nscan CD\nwait 60\nscan 01\nwait 300\n", 2, 5);
  std::vector<Sample> arrivals;
  for (size_t i = 1; i < Samples.size(); i++)
    if (Samples[i].x != Samples[i - 1].x) arrivals.push_back(Samples[i]);
  ASSERT_GE(arrivals.size(), 10u);
  const double per_step =
      double(arrivals.back().tick - arrivals.front().tick) / double(arrivals.size() - 1);
  EXPECT_NEAR(per_step, 8.0, 0.5);
  for (size_t i = 1; i < arrivals.size(); i++)
    EXPECT_LE(arrivals[i].tick - arrivals[i - 1].tick, 11u) << "a step of many more ticks";
}

// A tap shorter than a frame (press and release before the player looks) is one step; a
// tap toward the map's edge is none.
TEST_F(PlayTest, QuickTapIsOneStepAndTheEdgeHolds) {
  Run("wait 200\nscan 4D\nscan CD\nwait 20\nscan 4B\nscan CB\nwait 20\nscan 4B\nscan CB\n"
      "wait 20\nscan 01\nwait 300\n",
      0, 0);
  int moves = 0;
  for (size_t i = 1; i < Samples.size(); i++) moves += Samples[i].x != Samples[i - 1].x;
  EXPECT_EQ(moves, 2) << "right, back left, then the edge";
  EXPECT_EQ(Walker.x, 0);
}

TEST(PlayStart, FirstAndNearestCellsThatCanBeEntered) {
  for (auto& column : Cells)
    for (_MAP& c : column) c = _MAP{{0, 0}, 1, 0};
  const PlayWorld world{Cells, 5, 4, TilePointers, 2, Palette, PLAY_WALKER};
  int x = 0, y = 0;
  EXPECT_FALSE(PlayFirstStart(world, &x, &y));
  EXPECT_FALSE(PlayNearestStart(world, &x, &y));
  Cells[3][1].Galsu = 0;
  Cells[0][2].Galsu = 7;
  Cells[4][3].Galsu = 0;
  ASSERT_TRUE(PlayFirstStart(world, &x, &y));
  EXPECT_EQ(x * 10 + y, 31) << "reading order: row 1 before row 2";
  x = 2, y = 2;
  ASSERT_TRUE(PlayNearestStart(world, &x, &y));
  EXPECT_EQ(x * 10 + y, 31) << "of the two at distance 2 the first in reading order";
  Cells[5][0].Galsu = 0;  // outside the map's 5 columns
  EXPECT_FALSE(PlayEnterable(world, 5, 0));
  EXPECT_FALSE(PlayEnterable(world, -1, 1));
}

}  // namespace
