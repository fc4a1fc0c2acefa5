// One pass of the main loop: compose and present the frame, wait for the retrace, then
// test the left and the right button against the ordered rectangles of the screen.
#include "editor/control.h"

#include "editor/files.h"
#include "editor/mapsize.h"
#include "editor/panel.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "lib/display.h"
#include "lib/mouse.h"
#include "lib/palette.h"

using tov::mx, tov::my;

namespace {

// Button index 0 is the left button (driver mask 1), 1 the right (mask 2).
uint8_t ButtonMask(int b) { return uint8_t(b + 1); }
// Cells a click scrolls or resizes by: 1 with the left button, 10 with the right.
uint8_t ClickStep(int b) { return b == 0 ? 1 : 10; }

void WaitRelease(int b) {
  while (ButtonDown(ButtonMask(b)) != 0) {
  }
}

// Press, hold and release: the cursor leaves its trail over the frame of the press; the
// end point is the last position read while the button was held.
void Drag(int b, void (*tool)(int, int, int, int, uint8_t)) {
  const int x = mx, y = my;
  while (ButtonDown(ButtonMask(b)) != 0) {
    PutMouseGraphic(BackPage);
    Vram2Display(BackPage);
  }
  tool(x, y, mx, my, MouseTile[b]);
}

void ChooseTile(int b) {
  const int n = 50 * PPMPPM + 10 * ((my - kTilePage.y1) / 16) + (mx - kTilePage.x1) / 16;
  if (n < TileHeader.MaxTile) MouseTile[b] = uint8_t(n);
}

void PageBack(int) {
  if (PPMPPM > 0) PPMPPM--;
}
void PageOn(int) {
  if (PPMPPM < TileHeader.MaxTile / 50) PPMPPM++;
}
void Paint(int b) { TilePixel(mx, my, MouseTile[b]); }
void DragLine(int b) { Drag(b, TileLine); }
void DragBox(int b) { Drag(b, TileBox); }
void DragFillBox(int b) { Drag(b, TileFillBox); }
void Pick(int b) { TileCucul(mx, my, uint8_t(b)); }
void Attribute(int b) { TileWeapon(mx, my, uint8_t(b)); }
void NextTool(int) { DrawMode = uint8_t((DrawMode + 1) % 7); }
void GrowX(int b) { MapXlenPlus(ClickStep(b)); }
void GrowY(int b) { MapYlenPlus(ClickStep(b)); }
void ShrinkX(int b) { MapXlenMinus(ClickStep(b)); }
void ShrinkY(int b) { MapYlenMinus(ClickStep(b)); }
void ScrollLeft(int b) { MapLeftScroll(ClickStep(b)); }
void ScrollRight(int b) { MapRightScroll(ClickStep(b)); }
void ScrollUp(int b) { MapUpScroll(ClickStep(b)); }
void ScrollDown(int b) { MapDownScroll(ClickStep(b)); }
void Quit(int) { ExitCode = 0; }
void SaveMap(int) { Save(); }
void LoadMap(int) { Load(); }
void NextLayer(int) { WorkSurFace = uint8_t((WorkSurFace + 1) % 2); }
void NextGrid(int) { LINEOK = uint8_t((LINEOK + 1) % 2); }

enum class Run { Now, AfterRelease };
constexpr int ANY_TOOL = -1;

// One hit test of a button's block: where, for which tool, and what a click there does.
struct HitRow {
  PanelRect area;
  int tool;                 // DrawMode required, or ANY_TOOL
  Run run;
  void (*action)(int b);
};

constexpr HitRow kLeft[] = {
    {kPageBackButton, ANY_TOOL, Run::AfterRelease, PageBack},                // L1 "<-"
    {kPageOnButton, ANY_TOOL, Run::AfterRelease, PageOn},                    // L2 "->"
    {kTilePage, ANY_TOOL, Run::AfterRelease, ChooseTile},                    // L3 tile page
    {kViewArea, 0, Run::Now, Paint},                                         // L4
    {kViewArea, 1, Run::Now, DragLine},                                      // L5
    {kViewArea, 2, Run::Now, DragBox},                                       // L6
    {kViewArea, 3, Run::Now, DragFillBox},                                   // L7
    {kViewArea, 4, Run::Now, Pick},                                          // L8
    {kViewArea, 5, Run::Now, Attribute},                                     // L9 clears
    {kToolButton, ANY_TOOL, Run::AfterRelease, NextTool},                    // L10 "그리기모드"
    {kGrowXButton, ANY_TOOL, Run::AfterRelease, GrowX},                      // L11 "X++"
    {kGrowYButton, ANY_TOOL, Run::AfterRelease, GrowY},                      // L12 "Y++"
    {kShrinkXButton, ANY_TOOL, Run::AfterRelease, ShrinkX},                  // L13 "X--"
    {kShrinkYButton, ANY_TOOL, Run::AfterRelease, ShrinkY},                  // L14 "Y--"
    {kScrollLeftButton, ANY_TOOL, Run::AfterRelease, ScrollLeft},            // L15 "L"
    {kScrollRightButton, ANY_TOOL, Run::AfterRelease, ScrollRight},          // L16 "R"
    {kScrollUpButton, ANY_TOOL, Run::AfterRelease, ScrollUp},                // L17 "U"
    {kScrollDownButton, ANY_TOOL, Run::AfterRelease, ScrollDown},            // L18 "D"
    {MenuButtonRect(kQuitButton), ANY_TOOL, Run::Now, Quit},                 // L19 "종료"
    {MenuButtonRect(kSaveButton), ANY_TOOL, Run::Now, SaveMap},              // L20 "저장하기"
    {MenuButtonRect(kLoadButton), ANY_TOOL, Run::Now, LoadMap},              // L21 "불러오기"
    {MenuButtonRect(kLayerButton), ANY_TOOL, Run::AfterRelease, NextLayer},  // L22 "표면모드"
    {MenuButtonRect(kGridButton), ANY_TOOL, Run::AfterRelease, NextGrid},    // L23 "선 On/Off"
};
constexpr int LEFT_TESTS = sizeof kLeft / sizeof kLeft[0];
static_assert(LEFT_TESTS == 23);

constexpr HitRow kRight[] = {
    {kTilePage, ANY_TOOL, Run::AfterRelease, ChooseTile},                    // R1 tile page
    {kGrowXButton, ANY_TOOL, Run::AfterRelease, GrowX},                      // R2 "X++"
    {kGrowYButton, ANY_TOOL, Run::AfterRelease, GrowY},                      // R3 "Y++"
    {kShrinkXButton, ANY_TOOL, Run::AfterRelease, ShrinkX},                  // R4 "X--"
    {kShrinkYButton, ANY_TOOL, Run::AfterRelease, ShrinkY},                  // R5 "Y--"
    {kScrollLeftButton, ANY_TOOL, Run::AfterRelease, ScrollLeft},            // R6 "L"
    {kScrollRightButton, ANY_TOOL, Run::AfterRelease, ScrollRight},          // R7 "R"
    {kScrollUpButton, ANY_TOOL, Run::AfterRelease, ScrollUp},                // R8 "U"
    {kScrollDownButton, ANY_TOOL, Run::AfterRelease, ScrollDown},            // R9 "D"
    {kViewArea, 0, Run::Now, Paint},                                         // R10
    {kViewArea, 1, Run::Now, DragLine},                                      // R11
    {kViewArea, 2, Run::Now, DragBox},                                       // R12
    {kViewArea, 3, Run::Now, DragFillBox},                                   // R13
    {kViewArea, 4, Run::Now, Pick},                                          // R14
    {kViewArea, 5, Run::Now, Attribute},                                     // R15 sets
};
constexpr int RIGHT_TESTS = sizeof kRight / sizeof kRight[0];
static_assert(RIGHT_TESTS == 15);

// Every test of the block is made in order; a match does not stop the block, and each
// test sees the position and the state that the earlier ones left.
void RunBlock(const HitRow* rows, int count, int b) {
  for (int k = 0; k < count; k++) {
    const HitRow& c = rows[k];
    if (mx < c.area.x1 || mx > c.area.x2 || my < c.area.y1 || my > c.area.y2) continue;
    if (c.tool != ANY_TOOL && DrawMode != c.tool) continue;
    if (c.run == Run::AfterRelease) WaitRelease(b);
    c.action(b);
  }
}

}  // namespace

void Control() {
  PutMainScreen();
  PutWorkScreen();
  PutMouseGraphic(BackPage);
  Vram2Display(BackPage);
  WaitSnow();
  if (ButtonDown(1) != 0) RunBlock(kLeft, LEFT_TESTS, 0);
  if (ButtonDown(2) != 0) RunBlock(kRight, RIGHT_TESTS, 1);
}
