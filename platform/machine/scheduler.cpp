// Machine time and every wait of the program. A wait runs to the earliest of a few
// deadlines: its own end, the next interrupt due, the next frame start (when the backend
// has work then) and, for a wait for input, the input. Virtual time (headless, tests)
// moves only by these waits; real time follows the backend's host clock, and the
// interrupts that fall due are delivered here, on the program's thread, at its polls and
// waits (the watchdog covers a program that computes without either).
#include <algorithm>
#include <atomic>
#include "platform/hostfs/names.h"
#include "platform/machine/devices.h"
#include "platform/machine/hostlink.h"

namespace {

void TestPoll() {}
void TestShutdown() {}

const Backend kTestBackend = {"test", nullptr, TestPoll, MachineSetVirtualTime, TestShutdown};

std::atomic<const Backend*> g_backend{&kTestBackend};
std::atomic<uint64_t> g_virtual_now{0};
std::atomic<int64_t> g_epoch_ns{0};  // host time at machine time 0
// Real time: machine time never reads less than this (a short rest ran it ahead).
std::atomic<uint64_t> g_floor{0};
std::atomic<uint64_t> g_input_serial{0};

// Real time: a poll that finds nothing new returns at once this many times a frame, so a
// loop paced by the retrace that polls a few times a pass never waits in its polls;
// beyond that the program is spinning and the poll rests.
constexpr int kFreePollsPerFrame = 8;
uint64_t g_free_poll_frame = UINT64_MAX;
int g_free_polls = 0;

uint64_t NanosecondsToUnits(int64_t ns) {
  if (ns <= 0) return 0;
  const uint64_t n = static_cast<uint64_t>(ns);
  return n / 1000000000ull * kUnitsPerSecond + n % 1000000000ull * kUnitsPerSecond / 1000000000ull;
}

// Rounded up: a sleep to the host time of `units` never ends before machine time `units`.
int64_t UnitsToNanoseconds(uint64_t units) {
  return static_cast<int64_t>(units / kUnitsPerSecond * 1000000000ull +
                              (units % kUnitsPerSecond * 1000000000ull + kUnitsPerSecond - 1) /
                                  kUnitsPerSecond);
}

const HostClock* Clock() { return g_backend.load()->clock; }

uint64_t HostUnits(const HostClock* clock) {
  return NanosecondsToUnits(clock->now() - g_epoch_ns.load());
}

// The next interrupt this thread can take: none while it holds interrupts off or runs a
// handler (a wait there must not end for one it cannot deliver).
uint64_t InterruptDeadline() { return DeliveryHeldHere() ? kNever : NextInterruptDue(); }

// Real time: the earliest deadline besides a wait's own end.
uint64_t NextDeadline(uint64_t now) {
  uint64_t t = InterruptDeadline();
  bool (*const wanted)() = g_backend.load()->frame_wanted;
  if (!wanted || wanted()) t = std::min(t, (now / kFrameUnits + 1) * kFrameUnits);
  return t;
}

// Real time: rests until machine time `t`, or less when the clock is woken (input). A
// rest shorter than a millisecond with no interrupt due before its end moves machine time
// on at once instead: the program cannot tell it from a sleep, and the host's clock
// catches up within that millisecond.
void RestUntil(uint64_t t) {
  const HostClock* clock = Clock();
  const uint64_t host = HostUnits(clock);
  if (t <= host) return;
  if (t - host < kMillisecondUnits && InterruptDeadline() >= t) {
    uint64_t floor = g_floor.load();
    while (t > floor && !g_floor.compare_exchange_weak(floor, t)) {
    }
    return;
  }
  clock->sleep_until(g_epoch_ns.load() + UnitsToNanoseconds(t));
}

// Virtual time: at most 1 ms, never past a frame start (script input arrives at frame
// starts), and with `for_interrupt` not past the next interrupt.
void WaitVirtual(bool for_interrupt) {
  const uint64_t now = MachineNow();
  uint64_t until = std::min(now + kMillisecondUnits, (now / kFrameUnits + 1) * kFrameUnits);
  if (for_interrupt) {
    const uint64_t due = NextInterruptDue();
    if (due > now) until = std::min(until, due);
  }
  g_backend.load()->wait_until(until);
}

// Real time: until the next deadline or input, at most a second.
void WaitReal() {
  const uint64_t now = MachineNow();
  RestUntil(std::min(NextDeadline(now), now + kUnitsPerSecond));
}

}  // namespace

const Backend* CurrentBackend() { return g_backend.load(); }

bool MachineRealTime() { return Clock() != nullptr; }

uint64_t MachineNow() {
  const HostClock* clock = Clock();
  if (!clock) return g_virtual_now.load();
  return std::max(g_floor.load(), HostUnits(clock));
}

uint64_t MachineFrameCount() { return MachineNow() / kFrameUnits; }

void MachineSetVirtualTime(uint64_t t) {
  uint64_t now = g_virtual_now.load();
  while (t > now && !g_virtual_now.compare_exchange_weak(now, t)) {
  }
}

void MachineSetBackend(const Backend* backend) {
  const uint64_t now = MachineNow();
  MachineThreadStop();
  if (backend->clock) {
    g_epoch_ns.store(backend->clock->now() - UnitsToNanoseconds(now));
    g_floor.store(now);
  } else {
    g_virtual_now.store(now);
  }
  g_backend.store(backend);
  SetHostNameRule(backend->storable);
  g_free_poll_frame = UINT64_MAX;
  if (backend->clock && backend->watchdog) MachineThreadStart();
}

void MachineNotifyInput() {
  g_input_serial.fetch_add(1);
  if (const HostClock* clock = Clock()) clock->wake();
}

uint64_t MachineInputSerial() { return g_input_serial.load(); }

void ClockReset() {
  MachineThreadStop();
  g_backend.store(&kTestBackend);
  g_virtual_now.store(0);
  g_floor.store(0);
  g_free_poll_frame = UINT64_MAX;
  SetHostNameRule(nullptr);
}

void MachinePoll() {
  HostPollSignals();
  g_backend.load()->poll();
  const uint64_t now = MachineNow();
  if (MachineRealTime()) PitResync(now);
  DeliverDueInterrupts(now);
}

void MachineWaitUntil(uint64_t until) {
  if (!MachineRealTime()) {
    while (MachineNow() < until) g_backend.load()->wait_until(until);
    MachinePoll();
    return;
  }
  for (;;) {
    const uint64_t now = MachineNow();
    if (now < until) RestUntil(std::min(until, NextDeadline(now)));
    MachinePoll();
    if (MachineNow() >= until) return;
  }
}

void MachineWaitForInput(bool for_interrupt) {
  if (MachineRealTime()) {
    WaitReal();
  } else {
    WaitVirtual(for_interrupt);
  }
  MachinePoll();
}

void MachinePollFoundNothing() {
  if (MachineRealTime()) {
    const uint64_t frame = MachineFrameCount();
    if (frame != g_free_poll_frame) {
      g_free_poll_frame = frame;
      g_free_polls = kFreePollsPerFrame;
    }
    if (g_free_polls > 0) {
      --g_free_polls;
      return;
    }
  }
  MachineWaitForInput(false);
}
