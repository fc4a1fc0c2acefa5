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
  int tool;  // DrawMode required, or ANY_TOOL
  Run run;
  void (*action)(int b);
};

// Every hit test, once; the blocks below list the ones each button makes, in order.
constexpr HitRow kPageBackHit{kPageBackButton, ANY_TOOL, Run::AfterRelease, PageBack};
constexpr HitRow kPageOnHit{kPageOnButton, ANY_TOOL, Run::AfterRelease, PageOn};
constexpr HitRow kTilePageHit{kTilePage, ANY_TOOL, Run::AfterRelease, ChooseTile};
constexpr HitRow kPaintHit{kViewArea, 0, Run::Now, Paint};
constexpr HitRow kLineHit{kViewArea, 1, Run::Now, DragLine};
constexpr HitRow kBoxHit{kViewArea, 2, Run::Now, DragBox};
constexpr HitRow kFillBoxHit{kViewArea, 3, Run::Now, DragFillBox};
constexpr HitRow kPickHit{kViewArea, 4, Run::Now, Pick};
constexpr HitRow kAttributeHit{kViewArea, 5, Run::Now, Attribute};
constexpr HitRow kToolHit{kToolButton, ANY_TOOL, Run::AfterRelease, NextTool};
constexpr HitRow kGrowXHit{kGrowXButton, ANY_TOOL, Run::AfterRelease, GrowX};
constexpr HitRow kGrowYHit{kGrowYButton, ANY_TOOL, Run::AfterRelease, GrowY};
constexpr HitRow kShrinkXHit{kShrinkXButton, ANY_TOOL, Run::AfterRelease, ShrinkX};
constexpr HitRow kShrinkYHit{kShrinkYButton, ANY_TOOL, Run::AfterRelease, ShrinkY};
constexpr HitRow kScrollLeftHit{kScrollLeftButton, ANY_TOOL, Run::AfterRelease, ScrollLeft};
constexpr HitRow kScrollRightHit{kScrollRightButton, ANY_TOOL, Run::AfterRelease, ScrollRight};
constexpr HitRow kScrollUpHit{kScrollUpButton, ANY_TOOL, Run::AfterRelease, ScrollUp};
constexpr HitRow kScrollDownHit{kScrollDownButton, ANY_TOOL, Run::AfterRelease, ScrollDown};
constexpr HitRow kQuitHit{MenuButtonRect(kQuitButton), ANY_TOOL, Run::Now, Quit};
constexpr HitRow kSaveHit{MenuButtonRect(kSaveButton), ANY_TOOL, Run::Now, SaveMap};
constexpr HitRow kLoadHit{MenuButtonRect(kLoadButton), ANY_TOOL, Run::Now, LoadMap};
constexpr HitRow kLayerHit{MenuButtonRect(kLayerButton), ANY_TOOL, Run::AfterRelease, NextLayer};
constexpr HitRow kGridHit{MenuButtonRect(kGridButton), ANY_TOOL, Run::AfterRelease, NextGrid};

constexpr const HitRow* kLeft[] = {
    &kPageBackHit,     // L1 "<-"
    &kPageOnHit,       // L2 "->"
    &kTilePageHit,     // L3 tile page
    &kPaintHit,        // L4
    &kLineHit,         // L5
    &kBoxHit,          // L6
    &kFillBoxHit,      // L7
    &kPickHit,         // L8
    &kAttributeHit,    // L9 clears
    &kToolHit,         // L10 "그리기모드"
    &kGrowXHit,        // L11 "X++"
    &kGrowYHit,        // L12 "Y++"
    &kShrinkXHit,      // L13 "X--"
    &kShrinkYHit,      // L14 "Y--"
    &kScrollLeftHit,   // L15 "L"
    &kScrollRightHit,  // L16 "R"
    &kScrollUpHit,     // L17 "U"
    &kScrollDownHit,   // L18 "D"
    &kQuitHit,         // L19 "종료"
    &kSaveHit,         // L20 "저장하기"
    &kLoadHit,         // L21 "불러오기"
    &kLayerHit,        // L22 "표면모드"
    &kGridHit,         // L23 "선 On/Off"
};
constexpr int LEFT_TESTS = sizeof kLeft / sizeof kLeft[0];
static_assert(LEFT_TESTS == 23);

constexpr const HitRow* kRight[] = {
    &kTilePageHit,     // R1 tile page
    &kGrowXHit,        // R2 "X++"
    &kGrowYHit,        // R3 "Y++"
    &kShrinkXHit,      // R4 "X--"
    &kShrinkYHit,      // R5 "Y--"
    &kScrollLeftHit,   // R6 "L"
    &kScrollRightHit,  // R7 "R"
    &kScrollUpHit,     // R8 "U"
    &kScrollDownHit,   // R9 "D"
    &kPaintHit,        // R10
    &kLineHit,         // R11
    &kBoxHit,          // R12
    &kFillBoxHit,      // R13
    &kPickHit,         // R14
    &kAttributeHit,    // R15 sets
};
constexpr int RIGHT_TESTS = sizeof kRight / sizeof kRight[0];
static_assert(RIGHT_TESTS == 15);

// Every test of the block is made in order; a match does not stop the block, and each
// test sees the position and the state that the earlier ones left.
void RunBlock(const HitRow* const* block, int count, int b) {
  for (int k = 0; k < count; k++) {
    const HitRow& c = *block[k];
    if (mx < c.area.x1 || mx > c.area.x2 || my < c.area.y1 || my > c.area.y2) continue;
    if (c.tool != ANY_TOOL && DrawMode != c.tool) continue;
    if (c.run == Run::AfterRelease) WaitRelease(b);
    const bool drag = c.action == DragLine || c.action == DragBox || c.action == DragFillBox;
    if (c.run == Run::AfterRelease || drag) PassReleased = true;
    c.action(b);
  }
}

}  // namespace

bool PassHeld, PassReleased;

void Control() {
  if (ComposePass()) Vram2Display(BackPage);
  else Vram2DisplayAgain(BackPage);
  WaitSnow();
  PassHeld = PassReleased = false;
  if (ButtonDown(1) != 0) {
    PassHeld = true;
    RunBlock(kLeft, LEFT_TESTS, 0);
  }
  if (ButtonDown(2) != 0) {
    PassHeld = true;
    RunBlock(kRight, RIGHT_TESTS, 1);
  }
  if (PassHeld) PassPictureSpoilt();  // the actions may have drawn on BackPage
}
