// The timer interrupt: channel 0 of the interval timer at a chosen rate, a tick counter
// advanced by the handler, and waits on that counter.
#include "lib/timer.h"

#include "platform/machine/ports.h"

namespace tov {
std::atomic<uint32_t> TimeCount{0};
uint32_t TimeDelay = 0;
uint32_t temp = 0;
InterruptHandler old_timer = nullptr;
}  // namespace tov

using tov::old_timer, tov::temp, tov::TimeCount, tov::TimeDelay;

namespace {

constexpr uint32_t kTimerClock = 1193182;
constexpr uint16_t kTimerControl = 0x43;
constexpr uint16_t kTimerChannel0 = 0x40;
constexpr uint8_t kChannel0RateGenerator = 0x34;  // low byte then high byte, mode 2, binary

void SetTimerDivisor(uint32_t divisor) {
  PortOut(kTimerControl, kChannel0RateGenerator);
  PortOut(kTimerChannel0, uint8_t(divisor & 0xFF));
  PortOut(kTimerChannel0, uint8_t((divisor >> 8) & 0xFF));
}

}  // namespace

// The previous handler sends the end of interrupt.
void new_timer() {
  CallInterruptHandler(old_timer);
  TimeCount.fetch_add(1);
}

void InstallTimerInterrupt(uint32_t rate) {
  old_timer = GetInterruptVector(8);
  DisableInterrupts();
  SetInterruptVector(8, new_timer);
  // A rate of 0 has no divisor; it leaves the standard one (0 counts as 65536).
  const uint32_t divisor = rate ? kTimerClock / rate : 0;
  TimeDelay = rate;
  SetTimerDivisor(divisor);
  EnableInterrupts();
}

void UnInstallTimerInterrupt() {
  DisableInterrupts();
  SetInterruptVector(8, old_timer);
  SetTimerDivisor(0);
  EnableInterrupts();
}

void InitClock() { TimeCount.store(0); }

void FrameDelay(uint32_t ticks) {
  TimeCount.store(0);
  for (;;) {
    temp = TimeCount.load();
    if (temp >= ticks) return;
    IdleHint();
  }
}

// Before any InstallTimerInterrupt there is no rate: no whole second is measured.
uint32_t TimeFrame() {
  temp = TimeDelay ? TimeCount.load() / TimeDelay : 0;
  return temp;
}

uint8_t FrameSkip(uint32_t frames_per_second) {
  for (;;) {
    temp = TimeCount.load();
    const uint32_t limit = frames_per_second ? TimeDelay / frames_per_second : 0;
    if (temp >= limit) return 0;
    IdleHint();
  }
}
