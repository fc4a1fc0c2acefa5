// The host's steady clock, with a sleep that a wake from another thread ends early.
#include "platform/machine/hostclock.h"
#include <chrono>
#include <condition_variable>
#include <mutex>
#include "platform/machine/devices.h"

namespace {

// A wake sets a flag under the mutex and then signals; the sleep tests that flag, so a wake that
// comes before it is not lost. Callers reach the three functions through one constant table.
struct SteadyTag;
std::mutex& SleepMutex() { return Lasting<std::mutex, SteadyTag>(); }
std::condition_variable& SleepSignal() { return Lasting<std::condition_variable, SteadyTag>(); }
bool g_wake_pending = false;  // guarded by SleepMutex

int64_t SteadyNow() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadySleepUntil(int64_t ns) {
  const auto deadline = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns));
  std::unique_lock<std::mutex> lock(SleepMutex());
  // The predicate sends a spurious wakeup back to waiting; a deadline already past returns without
  // a wait.
  SleepSignal().wait_until(lock, deadline, [] { return g_wake_pending; });
  // Cleared after a timeout too, so several wakes before this point end one sleep.
  g_wake_pending = false;
}

void SteadyWake() {
  {
    std::lock_guard<std::mutex> lock(SleepMutex());
    g_wake_pending = true;
  }
  SleepSignal().notify_all();
}

const HostClock kSteady = {SteadyNow, SteadySleepUntil, SteadyWake};

}  // namespace

const HostClock* SteadyHostClock() { return &kSteady; }
