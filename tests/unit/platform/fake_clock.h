// A host clock the test steps by hand: a sleep moves it to its end at once, or to the
// moment the test said input arrives, so timing tests on a real-time backend sleep for
// nothing. Every sleep is recorded in machine time.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>
#include "platform/machine/backend.h"
#include "platform/machine/host.h"

namespace fake_clock {

struct Sleep {
  uint64_t from, until;  // machine time: when it began, and the end it asked for
};

inline int64_t g_ns = 1000000000;  // host time, never 0
inline bool g_wake_pending = false;
inline int64_t g_input_at = -1;  // host time at which g_input is fed, if not negative
inline void (*g_input)() = nullptr;
inline std::vector<Sleep> g_sleeps;
inline int64_t g_epoch = 0;  // host time at machine time 0, as the machine set it

inline uint64_t ToMachine(int64_t ns) {
  const uint64_t n = static_cast<uint64_t>(ns - g_epoch);
  return n / 1000000000ull * kUnitsPerSecond + n % 1000000000ull * kUnitsPerSecond / 1000000000ull;
}
inline int64_t ToHost(uint64_t units) {  // rounded up, as the machine's sleeps are
  const uint64_t rest = units % kUnitsPerSecond * 1000000000ull;
  return g_epoch + static_cast<int64_t>(units / kUnitsPerSecond * 1000000000ull +
                                        (rest + kUnitsPerSecond - 1) / kUnitsPerSecond);
}

inline int64_t Now() { return g_ns; }
inline void Wake() { g_wake_pending = true; }
inline void SleepUntil(int64_t ns) {
  const uint64_t from = MachineNow();
  if (g_wake_pending) {
    g_wake_pending = false;
    return;
  }
  if (g_input_at >= 0 && g_input_at <= ns) {
    g_ns = std::max(g_ns, g_input_at);
    g_input_at = -1;
    g_input();
    g_wake_pending = false;
  } else if (ns > g_ns) {
    g_ns = ns;
  }
  g_sleeps.push_back({from, ToMachine(ns)});
}

inline const HostClock kClock = {Now, SleepUntil, Wake};

// The program computes for `units` of machine time without polling.
inline void Advance(uint64_t units) { g_ns = ToHost(ToMachine(g_ns) + units); }

// `input` is fed when the host clock reaches machine time `at` during a sleep.
inline void InputAt(uint64_t at, void (*input)()) {
  g_input_at = ToHost(at);
  g_input = input;
}

// Installs `backend` (whose clock is kClock) with the fake clock at machine time 0.
inline void Start(const Backend* backend) {
  g_wake_pending = false;
  g_input_at = -1;
  g_sleeps.clear();
  g_epoch = g_ns;
  MachineSetBackend(backend);  // machine time 0 after MachineReset: epoch = now
}

}  // namespace fake_clock
