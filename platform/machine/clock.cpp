// The machine's clock: virtual time moved only by the program's waits (headless and
// tests), or the host's steady clock (real-time backends), and the waits of the polls.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include "platform/machine/devices.h"
#include "platform/machine/hostlink.h"

namespace {

void TestPoll() {}
void TestShutdown() {}

const Backend kTestBackend = {"test", false, TestPoll, MachineSetVirtualTime, TestShutdown};

std::atomic<const Backend*> g_backend{&kTestBackend};
std::atomic<uint64_t> g_virtual_now{0};
std::atomic<bool> g_real_time{false};
std::atomic<int64_t> g_epoch_ns{0};  // host steady time at machine time 0
std::atomic<uint64_t> g_input_serial{0};
std::atomic<void (*)()> g_waker{nullptr};
std::atomic<bool (*)()> g_frame_wanted{nullptr};
std::atomic<bool> g_waiting_for_interrupt{false};  // a real-time wait that interrupts end
// Real time: machine time never reads less than this (a brief wait let it run ahead).
std::atomic<uint64_t> g_floor{0};

// Real time: a poll that finds nothing new returns at once this many times a frame, so a
// loop paced by the retrace that polls a few times a pass never waits in its polls;
// beyond that the program is spinning and the poll sleeps.
constexpr int kFreePollsPerFrame = 8;
uint64_t g_free_poll_frame = UINT64_MAX;
int g_free_polls = 0;

int64_t HostNanoseconds() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

uint64_t NanosecondsToUnits(int64_t ns) {
  if (ns <= 0) return 0;
  const uint64_t n = static_cast<uint64_t>(ns);
  return n / 1000000000ull * kUnitsPerSecond + n % 1000000000ull * kUnitsPerSecond / 1000000000ull;
}

int64_t UnitsToNanoseconds(uint64_t units) {
  return static_cast<int64_t>(units / kUnitsPerSecond * 1000000000ull +
                              units % kUnitsPerSecond * 1000000000ull / kUnitsPerSecond);
}

struct InputTag;
std::mutex& InputMutex() { return Lasting<std::mutex, InputTag>(); }
std::condition_variable& InputSignal() { return Lasting<std::condition_variable, InputTag>(); }

}  // namespace

const Backend* CurrentBackend() { return g_backend.load(); }

uint64_t MachineHostTime() { return NanosecondsToUnits(HostNanoseconds() - g_epoch_ns.load()); }

bool MachineRunAheadTo(uint64_t until) {
  if (!g_real_time.load() || until > MachineHostTime() + kMillisecondUnits) return false;
  if (NextInterruptDue() < until) return false;
  uint64_t floor = g_floor.load();
  while (until > floor && !g_floor.compare_exchange_weak(floor, until)) {
  }
  return true;
}

uint64_t MachineNow() {
  if (!g_real_time.load()) return g_virtual_now.load();
  return std::max(g_floor.load(), MachineHostTime());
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
  g_backend.store(backend);
  if (backend->real_time) {
    g_epoch_ns.store(HostNanoseconds() - UnitsToNanoseconds(now));
    g_real_time.store(true);
    if (!backend->interrupts_at_polls) MachineThreadStart();
  } else {
    g_real_time.store(false);
    g_virtual_now.store(now);
  }
}

void MachineNotifyInput() {
  {
    std::lock_guard<std::mutex> lock(InputMutex());
    g_input_serial.fetch_add(1);
  }
  InputSignal().notify_all();
  if (void (*waker)() = g_waker.load()) waker();
}

void MachineSetInputWaker(void (*waker)()) { g_waker.store(waker); }

void MachineSetFrameWanted(bool (*wanted)()) { g_frame_wanted.store(wanted); }

uint64_t MachineInputSerial() { return g_input_serial.load(); }

void MachineNotifyInterrupt(int vector) {
  if (!g_waiting_for_interrupt.load()) return;
  if (vector == 9) {  // a key: as soon as possible, also out of a wait on host events
    MachineNotifyInput();
    return;
  }
  // A tick: the wait was timed to end just after it; only a sleep on the machine's own
  // clock that began late is cut short (no host event round trip, ticks come often).
  {
    std::lock_guard<std::mutex> lock(InputMutex());
    g_input_serial.fetch_add(1);
  }
  InputSignal().notify_all();
}

void MachineSleepUntil(uint64_t until) {
  std::unique_lock<std::mutex> lock(InputMutex());
  const uint64_t serial = g_input_serial.load();
  const int64_t wake_ns = g_epoch_ns.load() + UnitsToNanoseconds(until);
  const auto deadline = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(wake_ns));
  InputSignal().wait_until(lock, deadline, [&] { return g_input_serial.load() != serial; });
}

void ClockReset() {
  MachineThreadStop();
  g_real_time.store(false);
  g_backend.store(&kTestBackend);
  g_virtual_now.store(0);
  g_waker.store(nullptr);
  g_frame_wanted.store(nullptr);
  g_floor.store(0);
  g_free_poll_frame = UINT64_MAX;
}

void MachinePoll() {
  HostPollSignals();
  const Backend* backend = g_backend.load();
  backend->poll();
  const uint64_t now = MachineNow();
  if (g_real_time.load() && !backend->interrupts_at_polls) {
    // The interrupt thread is asleep through ticks after an idle wait: a poll delivers.
    if (MachineThreadParked()) DeliverDueInterrupts(now);
    return;
  }
  if (g_real_time.load()) PitResync(now);
  DeliverDueInterrupts(now);
}

void MachineWaitUntil(uint64_t until) {
  const Backend* backend = g_backend.load();
  // An interrupt falls due during this wait: the interrupt thread delivers it.
  if (MachineThreadParked() && NextInterruptDue() < until) MachineThreadWake();
  while (MachineNow() < until && !MachineRunAheadTo(until)) backend->wait_until(until);
  MachinePoll();
}

namespace {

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

// Real time: until the next frame start (when the window is refreshed; not while the
// backend has nothing to do then) or the next interrupt that can be noticed, or earlier
// when input arrives. The interrupts due by then are delivered here, on the program's
// thread, while the interrupt thread sleeps (without it, as on the page: just after the
// interrupt, which it delivers meanwhile, or when it has delivered a keyboard byte).
void WaitReal() {
  constexpr uint64_t kDeliveryMargin = kMillisecondUnits / 4;
  const bool deliver_here = MachineThreadLendDelivery();
  const uint64_t now = MachineNow();
  if (deliver_here) PitResync(now);
  const uint64_t due = NextInterruptDue();
  bool (*const wanted)() = g_frame_wanted.load();
  const uint64_t frame = !wanted || wanted() ? (now / kFrameUnits + 1) * kFrameUnits : kNever;
  const uint64_t margin = deliver_here ? 0 : kDeliveryMargin;
  const uint64_t after_due = due == kNever ? kNever : std::max(due, now) + margin;
  const uint64_t until = std::min({frame, after_due, now + kUnitsPerSecond});
  g_waiting_for_interrupt.store(true);
  if (until > now) g_backend.load()->wait_until(until);
  g_waiting_for_interrupt.store(false);
  if (!deliver_here) return;
  DeliverDueInterrupts(MachineNow());
  MachineThreadTakeDeliveryBack();
}

}  // namespace

void MachineWaitForInput(bool for_interrupt) {
  if (g_real_time.load()) {
    WaitReal();
  } else {
    WaitVirtual(for_interrupt);
  }
  MachinePoll();
}

void MachinePollFoundNothing() {
  StillNoteIdlePoll();
  if (g_real_time.load()) {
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
