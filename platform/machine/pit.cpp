// Channel 0 of the programmable interval timer: control word 34h on port 43h, then the
// divisor's low and high byte on port 40h. IRQ 0 comes every divisor input clocks of
// 1193182 Hz; a divisor of 0 means 65536 (18.2 Hz, the power-on rate).
#include <atomic>
#include "platform/machine/devices.h"

namespace {

std::atomic<uint32_t> g_divisor{65536};
std::atomic<uint64_t> g_next_tick{65536 * kPitClockUnits};
uint8_t g_access = 3;  // 1 low byte only, 2 high byte only, 3 low then high
bool g_high_next = false;
uint16_t g_pending = 0;

uint64_t Period() { return uint64_t{g_divisor.load()} * kPitClockUnits; }

void LoadCount(uint16_t count) {
  g_divisor.store(count == 0 ? 65536u : count);
  g_next_tick.store(MachineNow() + Period());
  MachineThreadWake();
}

}  // namespace

void PitReset() {
  g_divisor.store(65536);
  g_next_tick.store(MachineNow() + Period());
  g_access = 3;
  g_high_next = false;
  g_pending = 0;
}

void PitWrite(uint16_t port, uint8_t value) {
  if (port == 0x43) {
    const uint8_t channel = value >> 6;
    const uint8_t access = (value >> 4) & 3;
    if (channel != 0 || access == 0) return;  // other channels; counter latch
    g_access = access;
    g_high_next = false;
    return;
  }
  if (port != 0x40) return;
  if (g_access == 1) return LoadCount(value);
  if (g_access == 2) return LoadCount(static_cast<uint16_t>(value << 8));
  if (!g_high_next) {
    g_pending = value;
    g_high_next = true;
    return;
  }
  g_high_next = false;
  LoadCount(static_cast<uint16_t>(g_pending | value << 8));
}

uint8_t PitRead(uint16_t port) {
  if (port != 0x40) return 0xFF;
  // The count still to go before the next tick, low byte.
  const uint64_t now = MachineNow();
  NextInterruptDue();  // moves ticks nobody noticed on
  const uint64_t next = g_next_tick.load();
  const uint64_t left = next > now ? (next - now) / kPitClockUnits : 0;
  return static_cast<uint8_t>(left);
}

uint64_t PitNextTick() { return g_next_tick.load(); }

void PitTickDelivered() { g_next_tick.fetch_add(Period()); }

void PitSkipPast(uint64_t now) {
  const uint64_t period = Period();
  uint64_t next = g_next_tick.load();
  while (next <= now &&
         !g_next_tick.compare_exchange_weak(next, next + ((now - next) / period + 1) * period)) {
  }
}

void PitResync(uint64_t now) {
  if (g_next_tick.load() + 100 * kMillisecondUnits < now) g_next_tick.store(now);
}
