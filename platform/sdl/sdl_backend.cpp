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
#include "platform/sdl/host_wait.h"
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
  if (HostWaitReady() && !HostEventsWaiting()) return false;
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
  // The picture before the window system's events: the first one is not held up by the
  // burst of events a new window brings.
  WindowRefreshIfDue();
  PumpIfDue();
  WindowShowTitle();
}

// A script's commands take effect at frame starts; the window refreshes at them.
bool FrameWanted() { return g_with_script || WindowRefreshWanted(); }

// The host's clock, with sleeps on the window's event queue: another thread (the
// watchdog, a test's feeder) that brings news ends one with an event of our own.
std::atomic<bool> g_waiting_on_events{false};
std::atomic<bool> g_wake_pending{false};
uint32_t g_wake_event = 0;
std::thread::id g_program_thread;

int64_t SdlNow() { return SteadyHostClock()->now(); }

void SdlWake() {
  if (std::this_thread::get_id() == g_program_thread) return;  // it is not asleep then
  if (HostWaitReady()) return HostWaitWake();
  g_wake_pending.store(true);
  SteadyHostClock()->wake();
  if (!g_waiting_on_events.exchange(false) || g_wake_event == 0) return;
  SDL_Event event{};
  event.type = g_wake_event;
  SDL_PushEvent(&event);
}

// Sleeps until host time `ns` on the event queue, taking host events meanwhile, and
// returns early when input arrives. The queue's wait counts whole milliseconds: the rest
// of a shorter sleep is slept on the steady clock once the events are taken.
void SdlSleepUntil(int64_t ns) {
  if (HostWaitReady()) {
    const HostWake wake = HostWaitUntil(ns);
    g_last_pump = MachineNow();  // it looked at the connection: the next poll need not
    if (wake != HostWake::Events || !PumpEvents()) return;
    WindowNoteInput();
    MachineNotifyInput();
    return;
  }
  constexpr int64_t kMs = 1000000;
  const int64_t left = ns - SdlNow();
  if (left <= 0) return;
  if (left < kMs) {
    if (!PumpIfDue()) SteadyHostClock()->sleep_until(ns);
    return;
  }
  g_waiting_on_events.store(true);
  if (g_wake_pending.exchange(false)) {
    g_waiting_on_events.store(false);
    return;
  }
  const bool input = WaitForEvent(static_cast<int>(left / kMs));
  g_waiting_on_events.store(false);
  g_last_pump = MachineNow();
  if (!input) return;
  WindowNoteInput();
  MachineNotifyInput();
}

const HostClock kSdlClock = {SdlNow, SdlSleepUntil, SdlWake};

void SdlShutdown() {
  WindowClose();
  SDL_Quit();
}

const Backend kSdlBackend = {"sdl",       &kSdlClock,  SdlPoll, nullptr,
                             SdlShutdown, FrameWanted, nullptr, true};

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
  return true;
}
