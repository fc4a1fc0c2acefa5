// Command dispatch: one pass of Control against the mouse of the emulated machine. A
// small backend plays mouse steps at chosen polls, so release waits and drags end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/control.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor_fixture.h"
#include "file_builders.h"
#include "lib/display.h"
#include "lib/font.h"
#include "lib/mouse.h"
#include "platform/machine/backend.h"
#include "platform/machine/console.h"
#include "platform/machine/host.h"

using tov::mx, tov::my;

namespace {

// The steps come well after the polls of the pass before its button tests (cursor,
// present, retrace wait).
struct MouseStep {
  int at_poll;      // applied at this poll of the machine
  int x, y;         // -1: the mouse stays where it is
  int left, right;  // -1: unchanged, 0 up, 1 down
};
std::vector<MouseStep> g_steps;
size_t g_next_step;
int g_polls;

void StepPoll() {
  g_polls++;
  while (g_next_step < g_steps.size() && g_steps[g_next_step].at_poll <= g_polls) {
    const MouseStep& s = g_steps[g_next_step++];
    if (s.x >= 0) FeedMousePixel(s.x, s.y);
    if (s.left >= 0) FeedMouseButton(0, s.left == 1);
    if (s.right >= 0) FeedMouseButton(1, s.right == 1);
  }
}
void NoShutdown() {}
const Backend kStepper = {"steps", nullptr, StepPoll, MachineSetVirtualTime, NoShutdown};

class Dispatch : public editor_test::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Fresh();
  }
  // The machine and the editor as a test of this file starts with them.
  void Fresh() {
    MachineReset(MachineSettings{});
    editor_test::ResetEditorState();
    InitVesaMode();
    ASSERT_EQ(InitMouse(), 1);
    MapHeader.MaxX = 40;
    MapHeader.MaxY = 30;
    TileHeader.MaxTile = 150;
    MouseTile[0] = 3;
    MouseTile[1] = 4;
    g_steps.clear();
    g_next_step = 0;
    g_polls = 0;
  }
  // Mouse at (x, y) with the given buttons; the steps follow from the first poll on.
  void Press(int x, int y, bool left, bool right, std::vector<MouseStep> steps = {}) {
    FeedMousePixel(x, y);
    FeedMouseButton(0, left);
    FeedMouseButton(1, right);
    g_steps = std::move(steps);
    MachineSetBackend(&kStepper);
  }
};

TEST_F(Dispatch, BothButtonsPaintTheSameCellAndTheRightWins) {
  Press(40, 20, true, true);
  Control();
  EXPECT_EQ(int(Map[2][1].TileNum[0]), 4);
  EXPECT_EQ(mx, 40);
  EXPECT_EQ(my, 20);
}

TEST_F(Dispatch, PressAtTheFarEdgeMatchesNothing) {
  Press(640, 480, true, true);
  Control();
  EXPECT_EQ(mx, 640);
  EXPECT_EQ(my, 480);
  EXPECT_EQ(ExitCode, 1);
  EXPECT_EQ(int(MapHeader.MaxX), 40);
  for (int x = 0; x < 40; x++) EXPECT_EQ(int(Map[x][19].TileNum[0]), 0);
}

TEST_F(Dispatch, SharedBorderOfThePageArrowsMatchesBoth) {
  Press(86, 430, true, false, {{100, -1, -1, 0, -1}});
  Control();
  EXPECT_EQ(PPMPPM, 1);  // back (nothing below 0), then on
}

TEST_F(Dispatch, TilePageChoiceFollowsThePageAndTheButton) {
  struct Case {
    uint16_t max_tile;
    uint8_t page;
    int x, y;
    bool left;
    uint8_t left_tile, right_tile;
  } cases[] = {
      {150, 1, 6 + 16 * 3, 342 + 16 * 2, true, 73, 4},  // 50 + 20 + 3
      {150, 1, 165, 421, false, 3, 99},                 // last square of page 1
      {120, 2, 6, 342 + 16 * 3, true, 3, 4},            // tile 130 does not exist
      {1000, 6, 6, 342, false, 3, 44},                  // tile 300 is held as 44
  };
  for (const Case& c : cases) {
    Fresh();
    TileHeader.MaxTile = c.max_tile;
    PPMPPM = c.page;
    Press(c.x, c.y, c.left, !c.left, {{100, -1, -1, 0, 0}});
    Control();
    EXPECT_EQ(MouseTile[0], c.left_tile) << c.x << "," << c.y;
    EXPECT_EQ(MouseTile[1], c.right_tile) << c.x << "," << c.y;
  }
}

TEST_F(Dispatch, LeftLineDragReleasedOverXPlusAlsoGrowsTheMap) {
  DrawMode = 1;
  Press(190, 8, true, false,
        {{100, 190, 200, -1, -1}, {200, 190, 440, -1, -1}, {300, -1, -1, 0, -1}});
  Control();
  for (int y = 0; y < 30; y++) EXPECT_EQ(int(Map[11][y].TileNum[0]), y <= 27 ? 3 : 0) << y;
  EXPECT_EQ(int(Map[10][5].TileNum[0]), 0);
  EXPECT_EQ(int(MapHeader.MaxX), 41);
  EXPECT_EQ(mx, 190);
  EXPECT_EQ(my, 440);
}

TEST_F(Dispatch, RightDragTriggersNothingFurther) {
  DrawMode = 3;
  Press(8, 8, false, true, {{100, 190, 440, -1, -1}, {200, -1, -1, -1, 0}});
  Control();
  EXPECT_EQ(int(Map[0][0].TileNum[0]), 4);
  EXPECT_EQ(int(Map[11][27].TileNum[0]), 4);
  EXPECT_EQ(int(MapHeader.MaxX), 40);
}

TEST_F(Dispatch, AttributeToolClearsWithLeftAndSetsWithRight) {
  DrawMode = 5;
  Map[1][1].Galsu = 1;
  Press(20, 20, true, false);
  Control();
  EXPECT_EQ(Map[1][1].Galsu, 0);
  Press(20, 20, false, true);
  Control();
  EXPECT_EQ(Map[1][1].Galsu, 1);
}

// What a press in the middle of a panel cell changes, for either button.
struct Panel {
  uint8_t page, tile0, tile1, mode, layer, grid, exit;
  uint16_t max_x, max_y;
  int16_t work_x, work_y;
  bool dialog;  // a file-name dialog ran (it took the Enter queued for it)
  bool operator==(const Panel&) const = default;
};

Panel PanelNow() {
  return {PPMPPM,   MouseTile[0],   MouseTile[1],   DrawMode, WorkSurFace, LINEOK,
          ExitCode, MapHeader.MaxX, MapHeader.MaxY, WorkX,    WorkY,       !ConsoleKeyAvailable()};
}

TEST_F(Dispatch, EveryPanelCellActsForItsButtonsOnly) {
  struct Case {
    const char* cell;
    int x, y;
    bool left;
    void (*change)(Panel&);
  } cases[] = {
      {"<-", 43, 436, true, [](Panel& p) { p.page = 0; }},
      {"->", 128, 436, true, [](Panel& p) { p.page = 2; }},
      {"tile page", 62, 382, true, [](Panel& p) { p.tile0 = 73; }},
      {"tool", 44, 453, true, [](Panel& p) { p.mode = 1; }},
      {"X++", 195, 438, true, [](Panel& p) { p.max_x = 101; }},
      {"Y++", 245, 438, true, [](Panel& p) { p.max_y = 101; }},
      {"X--", 195, 465, true, [](Panel& p) { p.max_x = 99, p.work_x = 19; }},
      {"Y--", 245, 465, true, [](Panel& p) { p.max_y = 99, p.work_y = 19; }},
      {"L", 185, 405, true, [](Panel& p) { p.work_x = 19; }},
      {"R", 255, 405, true, [](Panel& p) { p.work_x = 21; }},
      {"U", 220, 395, true, [](Panel& p) { p.work_y = 19; }},
      {"D", 220, 415, true, [](Panel& p) { p.work_y = 21; }},
      {"exit", 320, 329, true, [](Panel& p) { p.exit = 0; }},
      {"save", 320, 347, true, [](Panel& p) { p.dialog = true; }},
      {"load", 320, 365, true, [](Panel& p) { p.dialog = true; }},
      {"layer", 320, 383, true, [](Panel& p) { p.layer = 1; }},
      {"enemies", 320, 401, true, [](Panel&) {}},
      {"grid", 320, 419, true, [](Panel& p) { p.grid = 1; }},
      {"tool name", 128, 453, true, [](Panel&) {}},
      {"preview", 10, 330, true, [](Panel&) {}},
      {"credit", 500, 400, true, [](Panel&) {}},
      {"<-", 43, 436, false, [](Panel&) {}},
      {"->", 128, 436, false, [](Panel&) {}},
      {"tile page", 62, 382, false, [](Panel& p) { p.tile1 = 73; }},
      {"tool", 44, 453, false, [](Panel&) {}},
      {"X++", 195, 438, false, [](Panel& p) { p.max_x = 110; }},
      {"Y++", 245, 438, false, [](Panel& p) { p.max_y = 110; }},
      {"X--", 195, 465, false, [](Panel& p) { p.max_x = 90, p.work_x = 10; }},
      {"Y--", 245, 465, false, [](Panel& p) { p.max_y = 90, p.work_y = 10; }},
      {"L", 185, 405, false, [](Panel& p) { p.work_x = 10; }},
      {"R", 255, 405, false, [](Panel& p) { p.work_x = 30; }},
      {"U", 220, 395, false, [](Panel& p) { p.work_y = 10; }},
      {"D", 220, 415, false, [](Panel& p) { p.work_y = 30; }},
      {"exit", 320, 329, false, [](Panel&) {}},
      {"save", 320, 347, false, [](Panel&) {}},
      {"load", 320, 365, false, [](Panel&) {}},
      {"layer", 320, 383, false, [](Panel&) {}},
      {"grid", 320, 419, false, [](Panel&) {}},
  };
  for (const Case& c : cases) {
    Fresh();
    PPMPPM = 1;
    MapHeader.MaxX = MapHeader.MaxY = 100;
    WorkX = WorkY = 20;
    while (ConsoleKeyAvailable()) ConsoleReadKey();
    FeedConsoleKey('\r');  // an empty name: a dialog that opens cancels at once
    Panel want = PanelNow();
    c.change(want);
    Press(c.x, c.y, c.left, !c.left, {{100, -1, -1, 0, 0}});
    Control();
    EXPECT_TRUE(PanelNow() == want) << c.cell << (c.left ? " left" : " right");
  }
}

// A pass with no button down composes anew only when something its picture is made of
// changed, and presents the same picture again otherwise: whatever changed between two
// passes, the screen after the second is the picture composed from scratch.
TEST_F(Dispatch, AStillPassShowsWhatAFreshCompositionWould) {
  struct Case {
    const char* what;
    void (*change)();
  };
  const Case cases[] = {
      {"nothing", [] {}},
      {"the mouse moved", [] { FeedMousePixel(101, 57); }},
      {"a cell of the view (an undo)", [] { Map[3][4].TileNum[0] = 77; }},
      {"a cell of the other layer shown", [] { WorkSurFace = 1; }},
      {"the view scrolled", [] { WorkX = 1; }},
      {"the tool", [] { DrawMode = 2; }},
      {"the grid", [] { LINEOK = 1; }},
      {"the tile page", [] { PPMPPM = 1; }},
      {"a button's tile", [] { MouseTile[1] = 9; }},
      {"the map's width", [] { MapHeader.MaxX = 41; }},
      {"an attribute under the attribute tool",
       [] {
         DrawMode = 5;
         Map[2][2].Galsu = 1;
       }},
      {"another tile group taken, of as many tiles",
       [] { editor_test::StartWithTileGroup("OTHER.TIL", 150, 9); }},
      {"the machine reset and the page cleared (a test's fixture)",
       [] {
         MachineReset(MachineSettings{});
         InitVesaMode();
         (void)InitMouse();
         FeedMousePixel(300, 100);
         std::memset(BackPage, 0, kScreenBytes);
       }},
      {"the screen cleared", [] { ClearScreen(7); }},
      {"the screen written and the picture spoilt",
       [] {
         ClearScreen(7);
         PassPictureSpoilt();
       }},
  };
  for (const Case& c : cases) {
    Fresh();
    std::memset(tov::E_FONT, 0xFF, sizeof tov::E_FONT);
    for (int n = 0; n < TILE_COUNT; n++) std::memset(TileImage[n], n % 200 + 1, 256);
    DrawMode = 5;  // the markers' pass first, so that the tool's change shows
    SetMenu();
    FeedMousePixel(300, 100);
    Control();
    DrawMode = 0;
    Control();
    c.change();
    Control();
    PutMainScreen();
    PutWorkScreen();
    PutMouseGraphic(BackPage);
    EXPECT_EQ(std::memcmp(VideoMemory(), BackPage, kScreenBytes), 0) << c.what;
  }
}

}  // namespace
