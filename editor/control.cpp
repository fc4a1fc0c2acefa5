// One pass of the main loop: compose and present the frame, wait for the retrace, then
// test the left and the right button against the ordered rectangles of the screen.
#include "editor/control.h"

#include "editor/files.h"
#include "editor/mapsize.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/tools.h"
#include "lib/display.h"
#include "lib/mouse.h"
#include "lib/palette.h"

namespace {

// Button index 0 is the left button (driver mask 1), 1 the right (mask 2).
uint8_t Mask(int b) { return uint8_t(b + 1); }
uint8_t Step(int b) { return b == 0 ? 1 : 10; }

void WaitRelease(int b) {
  while (ButtonDown(Mask(b)) != 0) {
  }
}

// Press, hold and release: the cursor leaves its trail over the frame of the press; the
// end point is the last position read while the button was held.
void Drag(int b, void (*tool)(int, int, int, int, uint8_t)) {
  const int x = mx, y = my;
  while (ButtonDown(Mask(b)) != 0) {
    PutMouseGraphic(BackPage);
    Vram2Display(BackPage);
  }
  tool(x, y, mx, my, MouseTile[b]);
}

void ChooseTile(int b) {
  const int n = 50 * PPMPPM + 10 * ((my - 342) / 16) + (mx - 6) / 16;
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
void GrowX(int b) { MapXlenPlus(Step(b)); }
void GrowY(int b) { MapYlenPlus(Step(b)); }
void ShrinkX(int b) { MapXlenMinus(Step(b)); }
void ShrinkY(int b) { MapYlenMinus(Step(b)); }
void ScrollLeft(int b) { MapLeftScroll(Step(b)); }
void ScrollRight(int b) { MapRightScroll(Step(b)); }
void ScrollUp(int b) { MapUpScroll(Step(b)); }
void ScrollDown(int b) { MapDownScroll(Step(b)); }
void Quit(int) { ExitCode = 0; }
void SaveMap(int) { Save(); }
void LoadMap(int) { Load(); }
void NextLayer(int) { WorkSurFace = uint8_t((WorkSurFace + 1) % 2); }
void NextGrid(int) { LINEOK = uint8_t((LINEOK + 1) % 2); }

enum class Run { Now, AfterRelease };
constexpr int ANY_TOOL = -1;

struct Command {
  int16_t x1, x2, y1, y2;   // inclusive bounds
  int tool;                 // DrawMode required, or ANY_TOOL
  Run run;
  void (*action)(int b);
};

constexpr Command kLeft[] = {
    {1, 86, 428, 444, ANY_TOOL, Run::AfterRelease, PageBack},        // L1 "<-"
    {86, 170, 428, 444, ANY_TOOL, Run::AfterRelease, PageOn},        // L2 "->"
    {6, 165, 342, 421, ANY_TOOL, Run::AfterRelease, ChooseTile},     // L3 tile page
    {0, 639, 0, 319, 0, Run::Now, Paint},                            // L4
    {0, 639, 0, 319, 1, Run::Now, DragLine},                         // L5
    {0, 639, 0, 319, 2, Run::Now, DragBox},                          // L6
    {0, 639, 0, 319, 3, Run::Now, DragFillBox},                      // L7
    {0, 639, 0, 319, 4, Run::Now, Pick},                             // L8
    {0, 639, 0, 319, 5, Run::Now, Attribute},                        // L9 clears
    {1, 87, 445, 461, ANY_TOOL, Run::AfterRelease, NextTool},        // L10 "그리기모드"
    {170, 220, 425, 452, ANY_TOOL, Run::AfterRelease, GrowX},        // L11 "X++"
    {220, 270, 425, 452, ANY_TOOL, Run::AfterRelease, GrowY},        // L12 "Y++"
    {170, 220, 452, 479, ANY_TOOL, Run::AfterRelease, ShrinkX},      // L13 "X--"
    {220, 270, 452, 479, ANY_TOOL, Run::AfterRelease, ShrinkY},      // L14 "Y--"
    {170, 200, 385, 425, ANY_TOOL, Run::AfterRelease, ScrollLeft},   // L15 "L"
    {240, 270, 385, 425, ANY_TOOL, Run::AfterRelease, ScrollRight},  // L16 "R"
    {200, 240, 385, 405, ANY_TOOL, Run::AfterRelease, ScrollUp},     // L17 "U"
    {200, 240, 405, 425, ANY_TOOL, Run::AfterRelease, ScrollDown},   // L18 "D"
    {270, 370, 320, 338, ANY_TOOL, Run::Now, Quit},                  // L19 "종료"
    {270, 370, 338, 356, ANY_TOOL, Run::Now, SaveMap},               // L20 "저장하기"
    {270, 370, 356, 374, ANY_TOOL, Run::Now, LoadMap},               // L21 "불러오기"
    {270, 370, 374, 392, ANY_TOOL, Run::AfterRelease, NextLayer},    // L22 "표면모드"
    {270, 370, 410, 428, ANY_TOOL, Run::AfterRelease, NextGrid},     // L23 "선 On/Off"
};
constexpr int LEFT_TESTS = sizeof kLeft / sizeof kLeft[0];
static_assert(LEFT_TESTS == 23);

constexpr Command kRight[] = {
    {6, 165, 342, 421, ANY_TOOL, Run::AfterRelease, ChooseTile},     // R1 tile page
    {170, 220, 425, 452, ANY_TOOL, Run::AfterRelease, GrowX},        // R2 "X++"
    {220, 270, 425, 452, ANY_TOOL, Run::AfterRelease, GrowY},        // R3 "Y++"
    {170, 220, 452, 479, ANY_TOOL, Run::AfterRelease, ShrinkX},      // R4 "X--"
    {220, 270, 452, 479, ANY_TOOL, Run::AfterRelease, ShrinkY},      // R5 "Y--"
    {170, 200, 385, 425, ANY_TOOL, Run::AfterRelease, ScrollLeft},   // R6 "L"
    {240, 270, 385, 425, ANY_TOOL, Run::AfterRelease, ScrollRight},  // R7 "R"
    {200, 240, 385, 405, ANY_TOOL, Run::AfterRelease, ScrollUp},     // R8 "U"
    {200, 240, 405, 425, ANY_TOOL, Run::AfterRelease, ScrollDown},   // R9 "D"
    {0, 639, 0, 319, 0, Run::Now, Paint},                            // R10
    {0, 639, 0, 319, 1, Run::Now, DragLine},                         // R11
    {0, 639, 0, 319, 2, Run::Now, DragBox},                          // R12
    {0, 639, 0, 319, 3, Run::Now, DragFillBox},                      // R13
    {0, 639, 0, 319, 4, Run::Now, Pick},                             // R14
    {0, 639, 0, 319, 5, Run::Now, Attribute},                        // R15 sets
};
constexpr int RIGHT_TESTS = sizeof kRight / sizeof kRight[0];
static_assert(RIGHT_TESTS == 15);

// Every test of the block is made in order; a match does not stop the block, and each
// test sees the position and the state that the earlier ones left.
void RunBlock(const Command* commands, int count, int b) {
  for (int k = 0; k < count; k++) {
    const Command& c = commands[k];
    if (mx < c.x1 || mx > c.x2 || my < c.y1 || my > c.y2) continue;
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
