// Real-time backends: the machine's own thread delivers IRQ 0 at the timer's rate and
// IRQ 1 for each queued keyboard byte, one after the other. While the program's thread
// waits in an idle hint or an input poll it delivers what falls due itself (it wakes
// for it anyway), and this thread sleeps through: the host then wakes once a tick.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include "platform/machine/devices.h"

namespace {

std::atomic<bool> g_stop{false};
std::atomic<bool> g_running{false};
std::atomic<uint64_t> g_wake_serial{0};
std::atomic<bool> g_program_delivers{false};
std::atomic<bool> g_parked{false};
// A parked thread looks again this often: a program that leaves its idle wait and then
// computes without a poll gets its ticks at most this late (the program's polls and
// other waits deliver them or wake the thread at once).
constexpr auto kParkLimit = std::chrono::milliseconds(50);

struct ThreadTag;
std::mutex& ThreadMutex() { return Lasting<std::mutex, ThreadTag>(); }
std::condition_variable& ThreadSignal() { return Lasting<std::condition_variable, ThreadTag>(); }
std::thread& Thread() { return Lasting<std::thread, ThreadTag>(); }

void SleepUntilDue(uint64_t due, uint64_t now) {
  // A stop, a new keyboard byte and a new timer rate wake the thread at once; the 1 s
  // bound is only a safety net (an idle machine then costs the host no extra wake-ups).
  const uint64_t wait_units = std::min<uint64_t>(due - now, 1000 * kMillisecondUnits);
  const auto wait = std::chrono::nanoseconds(wait_units * 1000000ull / kMillisecondUnits);
  std::unique_lock<std::mutex> lock(ThreadMutex());
  const uint64_t serial = g_wake_serial.load();
  ThreadSignal().wait_for(lock, wait,
                          [&] { return g_stop.load() || g_wake_serial.load() != serial; });
}

void Park() {
  std::unique_lock<std::mutex> lock(ThreadMutex());
  const uint64_t serial = g_wake_serial.load();
  g_parked.store(true);
  ThreadSignal().wait_for(lock, kParkLimit,
                          [&] { return g_stop.load() || g_wake_serial.load() != serial; });
  g_parked.store(false);
}

void ThreadMain() {
  while (!g_stop.load()) {
    if (g_program_delivers.load()) {
      Park();
      continue;
    }
    const uint64_t now = MachineNow();
    PitResync(now);
    const uint64_t due = NextInterruptDue();
    if (due > now) {
      SleepUntilDue(due, now);
      continue;
    }
    const int vector = DeliverOneInterrupt(now);
    if (vector != 0) MachineNotifyInterrupt(vector);
  }
}

void StopAtExit() { MachineThreadStop(); }

}  // namespace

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
    std::lock_guard<std::mutex> lock(ThreadMutex());
    g_stop.store(true);
  }
  ThreadSignal().notify_all();
  Thread().join();
  g_running.store(false);
}

void MachineThreadWake() {
  if (!g_running.load()) return;
  {
    std::lock_guard<std::mutex> lock(ThreadMutex());
    g_wake_serial.fetch_add(1);
  }
  ThreadSignal().notify_all();
}

bool MachineThreadLendDelivery() {
  if (!g_running.load()) return false;
  g_program_delivers.store(true);
  return true;
}

void MachineThreadTakeDeliveryBack() { g_program_delivers.store(false); }

bool MachineThreadParked() { return g_parked.load(); }
