// The window's second thread: delivers the interrupts that fall due while the program
// computes without polling or waiting, so a tick comes at most a quarter of a millisecond late
// however the program waited before. The program's own polls and waits deliver first
// when they can; the watchdog then finds nothing overdue and sleeps to the next deadline
// (for ever while nothing is due: ticks nobody hears do not count).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include "platform/machine/devices.h"

namespace {

constexpr uint64_t kGrace = kMillisecondUnits / 4;

std::atomic<bool> g_stop{false};
std::atomic<bool> g_running{false};
uint64_t g_wake_serial = 0;  // guarded by WatchdogMutex

struct WatchdogTag;
std::mutex& WatchdogMutex() { return Lasting<std::mutex, WatchdogTag>(); }
std::condition_variable& WatchdogSignal() {
  return Lasting<std::condition_variable, WatchdogTag>();
}
std::thread& Thread() { return Lasting<std::thread, WatchdogTag>(); }

// Sleeps until machine time `until` (kNever: until woken), or a stop or a wake.
void SleepUntil(uint64_t until, uint64_t now) {
  std::unique_lock<std::mutex> lock(WatchdogMutex());
  const uint64_t serial = g_wake_serial;
  auto woken = [&] { return g_stop.load() || g_wake_serial != serial; };
  if (until == kNever) return WatchdogSignal().wait(lock, woken);
  const auto wait = std::chrono::nanoseconds((until - now) * 1000000ull / kMillisecondUnits);
  WatchdogSignal().wait_for(lock, wait, woken);
}

void ThreadMain() {
  while (!g_stop.load()) {
    const uint64_t now = MachineNow();
    const uint64_t next = WatchdogPass(now);
    if (next > now) SleepUntil(next, now);
  }
}

void StopAtExit() { MachineThreadStop(); }

}  // namespace

uint64_t WatchdogPass(uint64_t now) {
  PitResync(now);
  const uint64_t due = NextInterruptDue();
  if (due == kNever) return kNever;
  if (due + kGrace > now) return due + kGrace;
  // Held off by the program: it delivers when it enables them, or look again in a ms.
  if (DeliverOneInterrupt(now) < 0) return now + kMillisecondUnits;
  return now;
}

void MachineThreadStart() {
  if (g_running.load()) return;
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(StopAtExit);
  }
  g_stop.store(false);
  g_running.store(true);
  Thread() = std::thread(ThreadMain);
}

void MachineThreadStop() {
  if (!g_running.load()) return;
  if (std::this_thread::get_id() == Thread().get_id()) return;  // called from a handler
  {
    std::lock_guard<std::mutex> lock(WatchdogMutex());
    g_stop.store(true);
  }
  WatchdogSignal().notify_all();
  Thread().join();
  g_running.store(false);
}

void MachineThreadWake() {
  if (!g_running.load()) return;
  {
    std::lock_guard<std::mutex> lock(WatchdogMutex());
    ++g_wake_serial;
  }
  WatchdogSignal().notify_all();
}
