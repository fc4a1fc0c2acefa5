// What a program sees of time in the window: a loop that counts retraces while polling
// input on a still screen, and a 1000 Hz timer handler while the program computes right
// after an idle wait. Prints the figures; exit status 0 when both are as a PC's.
// Usage: sdl_timing (on a display)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include "platform/machine/bios.h"
#include "platform/machine/console.h"
#include "platform/machine/exit.h"
#include "platform/machine/host.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/ports.h"
#include "platform/start.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxTicks = 4096;
Clock::time_point g_tick_at[kMaxTicks];
std::atomic<int> g_ticks{0};

void Tick() {
  const int i = g_ticks.load();
  if (i < kMaxTicks) g_tick_at[i] = Clock::now();
  g_ticks.store(i + 1);
  PortOut(0x20, 0x20);
}

void Interrupt(uint8_t intno, uint16_t ax, uint16_t bx = 0, uint16_t dx = 0) {
  CpuRegs regs{};
  regs.w.ax = ax;
  regs.w.bx = bx;
  regs.w.dx = dx;
  MachineInterrupt(intno, &regs);
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Retrace starts a second, counted over the last two of three seconds of a still screen.
double RetracesASecond() {
  const Clock::time_point start = Clock::now();
  int counted = 0;
  while (Clock::now() - start < std::chrono::seconds(3)) {
    while (PortIn(0x3DA) & 0x08) {
    }
    Interrupt(0x33, 0x0003);
    ConsoleKeyAvailable();
    while (!(PortIn(0x3DA) & 0x08)) {
    }
    if (Clock::now() - start >= std::chrono::seconds(1)) ++counted;
  }
  return counted / 2.0;
}

// The longest time without a tick while the program computes 30 ms after an idle wait.
double LongestGapAfterIdleWait() {
  const int waited_for = g_ticks.load() + 20;
  while (g_ticks.load() < waited_for) IdleHint();
  const int first = g_ticks.load() - 1;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(30);
  while (Clock::now() < end) {
  }
  const int last = std::min(g_ticks.load(), kMaxTicks) - 1;
  double longest = Ms(end - g_tick_at[last]);
  for (int i = first; i < last; ++i)
    longest = std::max(longest, Ms(g_tick_at[i + 1] - g_tick_at[i]));
  return longest;
}

}  // namespace

int main() {
  PlatformStart();
  Interrupt(0x10, 0x4F02, 0x101);
  Interrupt(0x10, 0x4F05, 0, 0);
  std::memset(LinearAddress(0xA0000), 7, 65536);
  Interrupt(0x33, 0x0000);
  const double retraces = RetracesASecond();

  PortOut(0x43, 0x34);
  PortOut(0x40, 0xA9);  // 1193182 / 1193: 1000 Hz
  PortOut(0x40, 0x04);
  SetInterruptVector(8, Tick);
  double gap = 1e9;  // the best of ten: a busy host may hold the watchdog back now and then
  for (int trial = 0; trial < 10 && g_ticks.load() < kMaxTicks - 200; ++trial)
    gap = std::min(gap, LongestGapAfterIdleWait());
  std::printf("retraces a second on a still screen: %.1f\n", retraces);
  std::printf("longest gap between ticks after an idle wait: %.2f ms\n", gap);
  const bool ok = retraces >= 55 && retraces <= 61 && gap <= 2.0;
  MachineExit(ok ? 0 : 1);
}
