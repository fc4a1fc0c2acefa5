// The presenter without a window: what the machine marks as written, and what the presenter
// hands a backend from it (a recording target stands in for the window or the page).
#include "platform/present/present.h"
#include <gtest/gtest.h>
#include <cstring>
#include <utility>
#include <vector>
#include "platform/machine/backend.h"
#include "platform/machine/bios.h"
#include "platform/machine/host.h"
#include "platform/machine/ports.h"

namespace {

struct Handed {
  int palettes = 0;
  std::vector<std::pair<int, int>> rows;  // [first, end) of each call
  std::vector<bool> shows;                // graphics, for each show
};
Handed g_handed;

const PresentTarget kRecorder = {
    [](const uint8_t*) { ++g_handed.palettes; },
    [](const uint8_t*, int first, int end) { g_handed.rows.emplace_back(first, end); },
    [](bool graphics) { g_handed.shows.push_back(graphics); }};

void Interrupt10(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
  CpuRegs r{};
  r.w.ax = ax;
  r.w.bx = bx;
  r.w.dx = dx;
  MachineInterrupt(0x10, &r);
}

void MoveWindow(int position) { Interrupt10(0x4F05, 0, uint16_t(position)); }

// Rows of the screen marked in `writes`.
std::vector<int> MarkedRows(const VideoWrites& writes) {
  std::vector<int> rows;
  for (int y = 0; y < kScreenHeight; ++y)
    if ((writes.rows[y / 32] >> (y % 32)) & 1) rows.push_back(y);
  return rows;
}

class Presenter : public ::testing::Test {
 protected:
  void SetUp() override { Start(MachineSettings{}); }
  void TearDown() override { PresentOpen(nullptr); }
  // A machine in mode 101h, its first frame presented and the record cleared.
  void Start(const MachineSettings& settings) {
    MachineReset(settings);
    Interrupt10(0x4F02, 0x101);
    PresentOpen(&kRecorder);
    PresentRefreshNow();
    g_handed = Handed{};
  }
  static VideoWrites Take() {
    VideoWrites writes;
    VideoTakeWrites(&writes);
    return writes;
  }
  // One refresh, as a backend's poll makes it at the next frame start.
  static void NextFrame() {
    MachineSetVirtualTime((MachineFrameCount() + 1) * kFrameUnits);
    PresentRefreshIfDue();
  }
};

TEST_F(Presenter, TheFirstFrameIsWhole) {
  for (int open = 0; open < 2; ++open) {  // a second open is whole again, unchanged or not
    PresentOpen(&kRecorder);
    PresentRefreshNow();
    EXPECT_EQ(g_handed.palettes, 1);
    EXPECT_EQ(g_handed.rows, (std::vector<std::pair<int, int>>{{0, kScreenHeight}}));
    EXPECT_EQ(g_handed.shows, std::vector<bool>{true});
    g_handed = Handed{};
  }
}

TEST_F(Presenter, AWriteToOneRowHandsOnlyThatRow) {
  LinearAddress(0xA0000)[7 * kScreenWidth + 3] = 5;
  NextFrame();
  EXPECT_EQ(g_handed.palettes, 0);
  EXPECT_EQ(g_handed.rows, (std::vector<std::pair<int, int>>{{7, 8}}));
  EXPECT_EQ(g_handed.shows.size(), 1u);
}

// A copy into the window marks the rows it covers, from where the window stands.
TEST_F(Presenter, ACopyMarksTheRowsUnderTheWindow) {
  struct Case {
    uint16_t granularity_kb;
    int position;
    uint32_t bytes;
    int first_row, end_row;
  };
  const Case cases[] = {
      {64, 0, 640, 0, 1},                                  // one row
      {64, 1, 641, 65536 / 640, (65536 + 640) / 640 + 1},  // a row split by the bank
      {4, 5, 1, 5 * 4096 / 640, 5 * 4096 / 640 + 1},       // a small granularity
      {64, 4, 65536, 4 * 65536 / 640, kScreenHeight},      // past the screen: clipped
  };
  for (const Case& c : cases) {
    MachineSettings settings;
    settings.granularity_kb = c.granularity_kb;
    MachineReset(settings);
    MoveWindow(c.position);
    Take();  // the move's own mark
    VideoWindowWritten(c.bytes);
    std::vector<int> expected;
    for (int y = c.first_row; y < c.end_row; ++y) expected.push_back(y);
    EXPECT_EQ(MarkedRows(Take()), expected) << c.granularity_kb << " KB, window " << c.position;
  }
}

TEST_F(Presenter, ABankSwitchAndWritesThroughTheWindowLandOnTheirRows) {
  MoveWindow(3);
  uint8_t* window = LinearAddress(0xA0000);
  window[100] = 1;    // 3 * 65536 + 100: row 307
  window[65535] = 2;  // 4 * 65536 - 1: row 409
  NextFrame();
  EXPECT_EQ(g_handed.rows, (std::vector<std::pair<int, int>>{{307, 308}, {409, 410}}));
}

TEST_F(Presenter, ADacWriteMarksItsEntryAndHandsThePalette) {
  PortOut(0x3C8, 9);
  for (int c = 0; c < 3; ++c) PortOut(0x3C9, 20);
  const VideoWrites writes = Take();
  EXPECT_EQ(writes.entries[0], 1u << 9);
  for (int i = 1; i < kDacEntryWords; ++i) EXPECT_EQ(writes.entries[i], 0u);
  EXPECT_EQ(MarkedRows(writes), std::vector<int>{});

  PortOut(0x3C8, 200);
  PortOut(0x3C9, 1);
  NextFrame();
  EXPECT_EQ(g_handed.palettes, 1);  // every pixel may have changed colour: every row
  EXPECT_EQ(g_handed.rows, (std::vector<std::pair<int, int>>{{0, kScreenHeight}}));
}

TEST_F(Presenter, WritesOfTheSameBytesHandNothing) {
  uint8_t copy[65536];
  std::memcpy(copy, VideoMemory(), sizeof copy);
  std::memcpy(LinearAddress(0xA0000), copy, sizeof copy);
  VideoWindowWritten(sizeof copy);
  PortOut(0x3C8, 0);
  for (int c = 0; c < 6; ++c) PortOut(0x3C9, DacTable()[c]);
  EXPECT_FALSE(PresentTake());
  PresentDraw();
  EXPECT_EQ(g_handed.palettes, 0);
  EXPECT_TRUE(g_handed.rows.empty());
}

TEST_F(Presenter, TextModeShowsBlackAndGraphicsComeBackWhole) {
  LinearAddress(0xA0000)[0] = 3;
  Interrupt10(0x0003);
  NextFrame();
  EXPECT_TRUE(g_handed.rows.empty());
  EXPECT_EQ(g_handed.shows, std::vector<bool>{false});
  g_handed = Handed{};
  Interrupt10(0x4F02, 0x8101);  // keeps video memory
  NextFrame();
  EXPECT_EQ(g_handed.rows, (std::vector<std::pair<int, int>>{{0, kScreenHeight}}));
  EXPECT_EQ(g_handed.shows, std::vector<bool>{true});
}

TEST_F(Presenter, NothingWrittenNothingLookedAtButAKeptPointerShowsWithinHalfASecond) {
  uint8_t* kept = LinearAddress(0xA0000);
  NextFrame();
  g_handed = Handed{};
  kept[640 * 50] = 4;          // after the hand-out's mark was taken: not marked
  int frames = 0, wanted = 0;  // frame starts, and those the backend would wake for
  while (g_handed.rows.empty() && frames < 60) {
    wanted += PresentRefreshWanted();
    NextFrame();
    ++frames;
  }
  EXPECT_EQ(g_handed.rows, (std::vector<std::pair<int, int>>{{50, 51}}));
  EXPECT_LE(frames, 30);
  EXPECT_EQ(wanted, 1) << "a frame start with nothing written woke the backend";
}

// The library's present tells the machine what its copy changed: only that is looked at,
// and a copy that changed nothing wakes nobody. A window handed out and not told of is
// looked at whole.
TEST_F(Presenter, ACopyThatTellsWhatItChangedIsLookedAtOnlyThere) {
  struct Case {
    const char* what;
    int window;           // where the copy goes
    uint32_t first, end;  // what it changed, of the window
    bool hand_out_after;  // window 1 handed out after, and not told of
    std::vector<std::pair<int, int>> rows;
  };
  const std::vector<Case> cases = {
      {"nothing changed", 0, 0, 0, false, {}},
      {"two rows changed", 2, 1280, 1300, false, {{2 * 65536 / 640 + 2, 2 * 65536 / 640 + 3}}},
      {"a window not told of", 0, 0, 0, true, {{102, 103}, {204, 205}}},  // its first, last byte
  };
  for (const Case& c : cases) {
    Start(MachineSettings{});
    MoveWindow(c.window);
    uint8_t* window = LinearAddress(0xA0000);
    for (uint32_t i = c.first; i < c.end; ++i) window[i] = 7;
    VideoWindowCopied(65536, c.first, c.end);
    if (c.hand_out_after) {
      MoveWindow(1);
      window = LinearAddress(0xA0000);
      window[0] = window[65535] = 9;
    }
    EXPECT_EQ(PresentRefreshWanted(), !c.rows.empty()) << c.what;
    NextFrame();
    EXPECT_EQ(g_handed.rows, c.rows) << c.what;
  }
}

TEST_F(Presenter, ARepaintHandsEverythingAgain) {
  PresentRepaint();
  NextFrame();
  EXPECT_EQ(g_handed.palettes, 1);
  EXPECT_EQ(g_handed.rows, (std::vector<std::pair<int, int>>{{0, kScreenHeight}}));
  EXPECT_EQ(g_handed.shows.size(), 1u);
}

}  // namespace
