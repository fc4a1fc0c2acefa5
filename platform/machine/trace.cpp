// The record of device accesses that tests inspect.
#include <atomic>
#include <mutex>
#include <vector>
#include "platform/machine/devices.h"

namespace {

// Logs port, interrupt and DOS events in one mutex-guarded vector while a flag is on. Callers test
// the flag without the lock, so tracing costs little when off. Starting clears the earlier log;
// stopping keeps it readable.
constexpr size_t kMaxEvents = 4 * 1024 * 1024;

std::atomic<bool> g_tracing{false};
std::mutex g_mutex;

struct EventsTag;
std::vector<TraceEvent>& Events() { return Lasting<std::vector<TraceEvent>, EventsTag>(); }

bool Tracing() { return g_tracing.load(std::memory_order_relaxed); }

void Record(const TraceEvent& event) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Tested again under the lock, as a reset may have come since the caller's test; past 4194304
  // events, new ones are dropped.
  if (g_tracing.load() && Events().size() < kMaxEvents) Events().push_back(event);
}

}  // namespace

void TracePort(TraceKind kind, uint16_t port, uint8_t value) {
  if (Tracing()) Record({.kind = kind, .port = port, .value = value});
}

void TraceInterrupt(uint8_t intno, const CpuRegs& regs) {
  if (Tracing()) Record({.kind = TraceKind::Interrupt, .intno = intno, .regs = regs});
}

void TraceRealModeInterrupt(uint8_t intno, const RealModeCall& call) {
  if (Tracing()) Record({.kind = TraceKind::RealModeInterrupt, .intno = intno, .call = call});
}

void TraceDos(TraceKind kind, uint16_t bx, uint16_t dx) {
  if (!Tracing()) return;
  TraceEvent event{.kind = kind};
  event.regs.w.bx = bx;
  event.regs.w.dx = dx;
  Record(event);
}

void TraceStart() {
  TimerTicksHeard();
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    Events().clear();
    g_tracing.store(true);
  }
  MachineThreadWake();
}

bool TraceOn() { return Tracing(); }

void TraceStop() { g_tracing.store(false); }

void TraceReset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_tracing.store(false);
  Events().clear();
  Events().shrink_to_fit();
}

int TraceCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return static_cast<int>(Events().size());
}

// The reference outlives the lock and an append may move the storage, so use it only while nothing
// records or clears; a negative index throws like one past the end.
const TraceEvent& TraceAt(int index) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Events().at(static_cast<size_t>(index));
}
