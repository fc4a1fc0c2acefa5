// The walk: a frame of the timer's 70 Hz pacing at a time, the screen drawn again only
// when something on it changed.
#include "play/play.h"

#include <algorithm>

#include "lib/display.h"
#include "lib/draw.h"
#include "lib/fade.h"
#include "lib/keyboard.h"
#include "lib/palette.h"
#include "lib/timer.h"
#include "play/frame.h"
#include "play/night.h"
#include "play/status.h"
#include "play/view.h"
#include "play/walker.h"

namespace {

constexpr uint32_t kRate = 70;      // timer ticks a second: one frame a tick
constexpr uint8_t kFadeSpeed = 70;  // fade steps a second
constexpr uint8_t kEscape = 0x01, kNight = 0x31;
constexpr uint32_t kMaxCatchUp = STEP_FRAMES;  // ticks a late frame makes up at most

uint8_t Page[PAGE_SIZE];
uint8_t FadePalette[768];
const uint8_t Black[768] = {};

bool Pressed(uint8_t code) { return tov::asci[code].exchange(0) != 0; }

}  // namespace

void PlayDrawFrame(const PlayWorld& world) {
  const int x = WalkerPixelX(), y = WalkerPixelY();
  const int left = ViewOrigin(x, world.width, PAGE_WIDTH);
  const int top = ViewOrigin(y, world.height, PAGE_HEIGHT);
  DrawMapView(world, left, top, Page);
  DrawWalker(world.walker, x - left, y - top, Page);
  NightApply(Page);
  DrawStatus(Page);
  Vram2Display(Page);
}

bool PlayStepFrame(const PlayWorld& world, uint32_t ticks) {
  bool changed = false;
  if (Pressed(kNight)) {
    NightToggle();
    changed = true;
  }
  for (uint32_t t = 0; t < ticks; t++) {
    if (Walker.dx == 0 && Walker.dy == 0) WalkerChooseStep(world);
    if (Walker.dx != 0 || Walker.dy != 0) changed = true;
    if (StatusTick()) changed = true;
    if (WalkerAdvance()) {
      const uint32_t event = world.cells[Walker.x][Walker.y].ExecuteEvent;
      if (event != 0) StatusShowEvent(event);
    }
  }
  return changed;
}

void Play(const PlayWorld& world, int x, int y) {
  Walker = WalkerState{};
  Walker.x = x;
  Walker.y = y;
  StatusClear();
  NightPrepare(world.palette);
  for (int k = 0; k < 768; k++) FadePalette[k] = world.palette[k] / 4;

  InstallTimerInterrupt(kRate);
  InstallKeyboardInterrupt();
  InitKey();
  SetPalette(Black);  // the map appears only through the fade
  PlayDrawFrame(world);
  FadeIn(kFadeSpeed, 0, 101, FadePalette);
  uint32_t ticks = 1;
  while (!Pressed(kEscape) && KeyDown(kEscape) != 0) {
    if (PlayStepFrame(world, ticks)) PlayDrawFrame(world);
    // The ticks since FrameDelay began its count: one, unless the frame's drawing outlasted
    // it (a slow display); the next frame then catches the walk up, so a step takes 8
    // ticks however many frames are shown.
    ticks = std::clamp<uint32_t>(tov::TimeCount.load(), 1, kMaxCatchUp);
    FrameDelay(1);
  }
  FadeOut(kFadeSpeed, 100, 0, FadePalette);
  UnInstallKeyboardInterrupt();
  UnInstallTimerInterrupt();
}
