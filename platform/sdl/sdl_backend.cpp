// The SDL2 backend: the machine on a real clock, shown in a window. Every SDL call
// happens on the program's thread, inside its polls and waits.
#include "platform/sdl/sdl_backend.h"
#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "platform/machine/backend.h"
#include "platform/machine/host.h"
#include "platform/script/script.h"
#include "platform/sdl/events.h"
#include "platform/sdl/window.h"

namespace {

bool g_with_script = false;
uint64_t g_last_pump = 0;

// Host events are taken at most once a millisecond: a program that polls thousands of
// times a second then costs the host little, and input is never more than 1 ms late.
bool PumpIfDue() {
  const uint64_t now = MachineNow();
  if (now - g_last_pump < kMillisecondUnits) return false;
  g_last_pump = now;
  if (!PumpEvents()) return false;
  MachineNotifyInput();
  return true;
}

void SdlPoll() {
  if (g_with_script) ScriptPoll();
  PumpIfDue();
  WindowRefreshIfDue();
}

// Sleeps until machine time `until`, handling host events meanwhile; returns early when
// one of them was input. Long stretches wait on the event queue (waking at each frame
// start to refresh the window); the last two milliseconds sleep on the machine's clock.
void SdlWaitUntil(uint64_t until) {
  for (;;) {
    if (PumpIfDue()) return;
    WindowRefreshIfDue();
    const uint64_t now = MachineNow();
    if (now >= until) return;
    if (until - now < 2 * kMillisecondUnits) {
      MachineSleepUntil(until);
      continue;
    }
    const uint64_t next_frame = (now / kFrameUnits + 1) * kFrameUnits;
    const uint64_t slice = std::min(until, next_frame) - now;
    const int ms = static_cast<int>(std::max<uint64_t>(slice / kMillisecondUnits, 2) - 1);
    const bool input = WaitForEvent(ms);
    g_last_pump = MachineNow();
    if (input) {
      MachineNotifyInput();
      return;
    }
  }
}

void SdlShutdown() {
  WindowClose();
  SDL_Quit();
}

const Backend kSdlBackend = {"sdl", true, SdlPoll, SdlWaitUntil, SdlShutdown};

// SDL falls back to a window nobody can see when there is no display; that counts as no
// display, unless SDL_VIDEODRIVER asked for it.
bool InvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
    return false;
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  return !wanted || std::strcmp(wanted, driver) != 0;
}

}  // namespace

bool SdlStart(bool with_script) {
  // Interrupt and terminate signals keep their usual meaning; only the window's close
  // button ends the program with status 0.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "cannot open a display: %s\n", SDL_GetError());
    return false;
  }
  if (InvisibleDriver()) {
    std::fprintf(stderr, "cannot open a display (is DISPLAY set?)\n");
    SDL_Quit();
    return false;
  }
  SDL_StopTextInput();   // keys arrive as scan codes; no input method in between
  if (!WindowOpen()) {
    SDL_Quit();
    return false;
  }
  g_with_script = with_script;
  MachineSetBackend(&kSdlBackend);
  return true;
}
