// The SDL2 backend: the machine on a real clock, shown in a window. Every SDL call
// happens on the program's thread, inside its polls and waits.
#include "platform/sdl/sdl_backend.h"
#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include "platform/headless/script.h"
#include "platform/machine/backend.h"
#include "platform/machine/machine.h"
#include "platform/sdl/events.h"
#include "platform/sdl/window.h"

namespace {

bool g_with_script = false;

void SdlPoll() {
  if (g_with_script) ScriptPoll();
  if (PumpEvents()) MachineNotifyInput();
  WindowRefreshIfDue();
}

// Sleeps until machine time `until`, handling host events meanwhile; returns early when
// one of them was input. Long stretches wait on the event queue (waking at each frame
// start to refresh the window); the last two milliseconds sleep on the machine's clock.
void SdlWaitUntil(uint64_t until) {
  for (;;) {
    if (PumpEvents()) {
      MachineNotifyInput();
      return;
    }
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
    if (WaitForEvent(ms)) {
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

}  // namespace

bool SdlStart(bool with_script) {
  // Interrupt and terminate signals keep their usual meaning; only the window's close
  // button ends the program with status 0.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "cannot open a display: %s\n", SDL_GetError());
    return false;
  }
  if (!WindowOpen()) {
    SDL_Quit();
    return false;
  }
  g_with_script = with_script;
  MachineSetBackend(&kSdlBackend);
  return true;
}
