// Interrupt vectors 8 and 9, their default handlers, and the delivery of IRQ 0 (timer)
// and IRQ 1 (keyboard). A delivery holds a recursive mutex for the whole handler call;
// DisableInterrupts takes the same mutex, so it waits for a running handler, holds
// delivery off, nests, and works from inside a handler too.
#include "platform/machine/interrupts.h"
#include <atomic>
#include <mutex>
#include "platform/machine/devices.h"
#include "platform/machine/ports.h"

namespace {

void DefaultTimerHandler() { PortOut(0x20, 0x20); }

void DefaultKeyboardHandler() {
  KeyboardToConsole(PortIn(0x60));
  PortOut(0x20, 0x20);
}

std::atomic<InterruptHandler> g_vector8{DefaultTimerHandler};
std::atomic<InterruptHandler> g_vector9{DefaultKeyboardHandler};

thread_local int t_disable_depth = 0;
thread_local int t_handler_depth = 0;

struct DeliveryTag;
std::recursive_mutex& DeliveryMutex() { return Lasting<std::recursive_mutex, DeliveryTag>(); }

void RunHandler(InterruptHandler handler) {
  ++t_handler_depth;
  if (handler) handler();
  --t_handler_depth;
}

// Delivers the interrupt due first at `now`, if any: its vector (8 or 9), or 0. The
// caller holds DeliveryMutex.
int DeliverEarliest(uint64_t now) {
  const uint64_t tick = PitNextTick();
  uint64_t fed_at = kNever;
  const bool key = KeyboardPending(&fed_at);
  if (tick <= now && (!key || tick <= fed_at)) {
    PitTickDelivered();
    RunHandler(g_vector8.load());
    return 8;
  }
  if (key && fed_at <= now) {
    KeyboardLatchNext();
    RunHandler(g_vector9.load());
    return 9;
  }
  return 0;
}

}  // namespace

InterruptHandler GetInterruptVector(int vector) {
  if (vector == 8) return g_vector8.load();
  if (vector == 9) return g_vector9.load();
  return nullptr;
}

void SetInterruptVector(int vector, InterruptHandler handler) {
  if (vector == 8) {
    TimerTicksHeard();
    g_vector8.store(handler);
    MachineThreadWake();  // the watchdog may be asleep past the next tick
  }
  if (vector == 9) g_vector9.store(handler);
}

void CallInterruptHandler(InterruptHandler handler) { RunHandler(handler); }

void DisableInterrupts() {
  DeliveryMutex().lock();
  ++t_disable_depth;
}

void EnableInterrupts() {
  if (t_disable_depth == 0) return;
  --t_disable_depth;
  DeliveryMutex().unlock();
}

void IdleHint() {
  MachinePoll();
  MachineWaitForInput(true);
}

namespace {

// A tick to the default handler does nothing a program can see but the trace's end of
// interrupt; in real time such ticks are not delivered (the host need not wake for them).
bool TicksUnnoticed() {
  return MachineRealTime() && g_vector8.load() == DefaultTimerHandler && !TraceOn();
}

}  // namespace

void TimerTicksHeard() {
  if (TicksUnnoticed()) PitSkipPast(MachineNow());
}

namespace {

// Unnoticed ticks are moved past `now`, machine time when the caller has just read it
// (a poll reads the host's clock once), or read here when null.
uint64_t NextDue(const uint64_t* now) {
  uint64_t fed_at = kNever;
  KeyboardPending(&fed_at);
  if (TicksUnnoticed()) {
    PitSkipPast(now ? *now : MachineNow());
    return fed_at;
  }
  const uint64_t tick = PitNextTick();
  return tick < fed_at ? tick : fed_at;
}

}  // namespace

uint64_t NextInterruptDue() { return NextDue(nullptr); }

void DeliverDueInterrupts(uint64_t now) {
  // Not while this thread holds interrupts off, nor from inside a handler.
  if (t_disable_depth > 0 || t_handler_depth > 0) return;
  if (NextDue(&now) > now) return;  // nothing due: no lock taken
  std::lock_guard<std::recursive_mutex> lock(DeliveryMutex());
  while (DeliverEarliest(now) != 0) {
  }
}

bool DeliveryHeldHere() { return t_disable_depth > 0 || t_handler_depth > 0; }

int DeliverOneInterrupt(uint64_t now) {
  std::unique_lock<std::recursive_mutex> lock(DeliveryMutex(), std::try_to_lock);
  if (!lock.owns_lock()) return -1;
  return DeliverEarliest(now);
}

void InterruptsReset() {
  while (t_disable_depth > 0) EnableInterrupts();
  g_vector8.store(DefaultTimerHandler);
  g_vector9.store(DefaultKeyboardHandler);
}
