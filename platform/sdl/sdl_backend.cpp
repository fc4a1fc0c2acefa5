// The SDL2 backend: the machine on a real clock, shown in a window. Every SDL call
// happens on the program's thread, inside its polls and waits.
#include "platform/sdl/sdl_backend.h"
#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>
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
  WindowNoteInput();
  MachineNotifyInput();
  return true;
}

void SdlPoll() {
  if (g_with_script) {
    ScriptPoll();
    WindowNoteInput();  // a script's input comes without host events
  }
  PumpIfDue();
  WindowShowTitle();
  WindowRefreshIfDue();
}

// A script's commands take effect at frame starts; the window refreshes at them. While the
// program waits out a still picture's longer retrace, nothing changes the picture: only a
// window that needs repainting wants the frame start (the picture is compared when the
// wait ends, so the host wakes once for it).
bool FrameWanted() {
  if (g_with_script) return true;
  return MachineStillWaiting() ? WindowNeedsRepaint() : WindowRefreshWanted();
}

// A script's timeline counts frames: its runs keep every retrace.
bool DisplayStill() { return !g_with_script && WindowStill(); }

// Another thread (the interrupt thread, a test's feeder) brought news while the program
// waits on the event queue: an event of our own ends the wait.
std::atomic<bool> g_waiting_on_events{false};
uint32_t g_wake_event = 0;
std::thread::id g_program_thread;

void WakeEventWait() {
  if (std::this_thread::get_id() == g_program_thread) return;  // it is not waiting then
  if (!g_waiting_on_events.exchange(false) || g_wake_event == 0) return;
  SDL_Event event{};
  event.type = g_wake_event;
  SDL_PushEvent(&event);
}

// Waits on the event queue until machine time `end`; true when host input arrived.
bool WaitOnEvents(uint64_t now, uint64_t end, uint64_t serial) {
  const uint64_t ms = (end - now + kMillisecondUnits - 1) / kMillisecondUnits;
  g_waiting_on_events.store(true);
  if (MachineInputSerial() != serial) {
    g_waiting_on_events.store(false);
    return false;
  }
  const bool input = WaitForEvent(static_cast<int>(ms));
  g_waiting_on_events.store(false);
  g_last_pump = MachineNow();
  return input;
}

// Sleeps until machine time `until`, handling host events meanwhile; returns early when
// input arrives (from the window or from another thread). The window is refreshed at
// each frame start on the way of a longer wait. The event queue's wait takes host events
// itself; a rest shorter than its millisecond steps takes them first, then runs ahead
// when it can (the event queue's wait often ends a little early, and a retrace ends soon
// after it starts).
void SdlWaitUntil(uint64_t until) {
  const uint64_t serial = MachineInputSerial();
  for (;;) {
    WindowRefreshIfDue();
    const uint64_t now = MachineNow();
    if (now >= until || MachineInputSerial() != serial) return;
    // A wait of up to two frames (a retrace wait, a poll's, the video memory's writes
    // draining) is not cut at a frame start: the window is refreshed when it ends, at
    // most a frame late, and the host wakes once. Nor is a longer one while nothing
    // waits for the frame start.
    const uint64_t next_frame = (now / kFrameUnits + 1) * kFrameUnits;
    const uint64_t end = until - now <= 2 * kFrameUnits || !FrameWanted()
                             ? std::min(until, now + kUnitsPerSecond)
                             : next_frame;
    const uint64_t host = MachineHostTime();  // the sleeps go by the host's clock
    if (end - host < kMillisecondUnits) {
      if (PumpIfDue()) return;
      if (!MachineRunAheadTo(end)) MachineSleepUntil(end);
      continue;
    }
    if (WaitOnEvents(host, end, serial)) {
      WindowNoteInput();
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
  SDL_StopTextInput();  // keys arrive as scan codes; no input method in between
  if (!WindowOpen()) {
    SDL_Quit();
    return false;
  }
  g_with_script = with_script;
  g_program_thread = std::this_thread::get_id();
  g_wake_event = SDL_RegisterEvents(1);
  if (g_wake_event == static_cast<uint32_t>(-1)) g_wake_event = 0;
  MachineSetBackend(&kSdlBackend);
  MachineSetInputWaker(WakeEventWait);
  MachineSetFrameWanted(FrameWanted);
  MachineSetDisplayStill(DisplayStill);
  return true;
}
