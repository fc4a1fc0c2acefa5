// The sleep on the X connection and an eventfd of our own, with ppoll.
#include "platform/sdl/host_wait.h"
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace {

// Sleeps in ppoll on two descriptors, the X connection and an eventfd, so server traffic or
// another thread's write ends the wait. HostWaitOpen fills the shared globals and sets g_ready
// last; HostWaitClose clears it first. HostEventsWaiting and HostWaitUntil use the display and
// function pointer unchecked, so they need a successful open.
Display* g_display = nullptr;
std::atomic<bool> g_ready{false};  // read by HostWaitWake's callers on other threads
int g_x_fd = -1;
std::atomic<int> g_wake_fd{-1};
void* g_x11 = nullptr;  // libX11, the one SDL already loaded
int (*g_events_queued)(Display*, int) = nullptr;

int64_t SteadyNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool HostWaitOpen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  g_x11 = SDL_LoadObject("libX11.so.6");
  if (!g_x11) return false;
  g_events_queued =
      reinterpret_cast<int (*)(Display*, int)>(SDL_LoadFunction(g_x11, "XEventsQueued"));
  // Non-blocking, so neither the read nor the write of the count can stall its thread.
  g_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (!g_events_queued || g_wake_fd.load() < 0) {
    HostWaitClose();
    return false;
  }
  g_display = info.info.x11.display;
  g_x_fd = ConnectionNumber(g_display);
  g_ready.store(true);
  return true;
}

void HostWaitClose() {
  g_ready.store(false);
  // The exchange leaves -1 behind, so a second close does not close the descriptor again.
  const int wake_fd = g_wake_fd.exchange(-1);
  if (wake_fd >= 0) close(wake_fd);
  if (g_x11) SDL_UnloadObject(g_x11);
  g_x_fd = -1;
  g_x11 = nullptr;
  g_display = nullptr;
  g_events_queued = nullptr;
}

bool HostWaitReady() { return g_ready.load(); }

bool HostEventsWaiting() {
  return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
         g_events_queued(g_display, QueuedAfterFlush) > 0;
}

HostWake HostWaitUntil(int64_t ns) {
  // Events already read off the connection into a queue no longer make the socket readable; ppoll
  // alone would sleep over them.
  if (HostEventsWaiting()) return HostWake::Events;
  const int wake_fd = g_wake_fd.load();
  pollfd fds[2] = {{g_x_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
  const int64_t left = ns - SteadyNs();
  // 1500000000 ns left gives 1 s and 500000000 ns; a time already past gives zero, and ppoll only
  // looks.
  const timespec wait{static_cast<time_t>(left > 0 ? left / 1000000000 : 0),
                      static_cast<long>(left > 0 ? left % 1000000000 : 0)};
  // An interrupted ppoll also ends here, so Time can come before `ns`.
  if (ppoll(fds, 2, &wait, nullptr) <= 0) return HostWake::Time;
  if (fds[1].revents & POLLIN) {
    uint64_t count = 0;
    // Reading resets the count to zero, so several wakes end just one sleep.
    if (read(wake_fd, &count, sizeof count) < 0) count = 0;
    return HostWake::Woken;
  }
  return HostWake::Events;
}

void HostWaitWake() {
  const int fd = g_wake_fd;
  if (fd < 0) return;
  const uint64_t one = 1;
  if (write(fd, &one, sizeof one) < 0) return;  // already woken (the count is full)
}
