// The clock: retrace polling, the timer's rate, IRQ delivery and the idle hint.
#include <atomic>
#include "machine_fixture.h"

namespace {

std::atomic<int> g_ticks{0};
InterruptHandler g_previous = nullptr;

// The saved handler runs first, so whatever it writes to the ports has happened before the count
// goes up. The end-of-interrupt test depends on this: once it sees 3 ticks, all three writes are
// already in the trace. Without the chained call nothing here would send them.
void CountingTimer() {
  CallInterruptHandler(g_previous);
  g_ticks.fetch_add(1);
}

class ClockTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    g_ticks = 0;
    // Read the old vector before replacing it; in the other order CountingTimer would save and
    // call itself without end.
    g_previous = GetInterruptVector(8);
    SetInterruptVector(8, CountingTimer);
  }
  static void SetRate(uint16_t divisor) {
    PortOut(0x43, 0x34);
    // Low byte first, then high: 17045 is 0x4295, so 0x95 goes out before 0x42.
    PortOut(0x40, divisor & 0xFF);
    PortOut(0x40, divisor >> 8);
  }
};

// Returns at the start of a retrace. The first loop leaves a retrace already running; without it,
// a second call made straight after the first would return at once and no frame would pass.
void WaitSnow() {
  while (PortIn(0x3DA) & 8) {
  }
  while (!(PortIn(0x3DA) & 8)) {
  }
}

TEST_F(ClockTest, WaitSnowTakesOneFrameEvenWhenCalledInRetrace) {
  for (int i = 1; i <= 10; ++i) {
    WaitSnow();
    EXPECT_EQ(MachineFrameCount(), static_cast<uint64_t>(i));
    EXPECT_EQ(MachineNow(), i * kFrameUnits);
  }
}

TEST_F(ClockTest, PollingLoopSeesEachRetraceStartOnce) {
  int starts = 0;
  bool was = PortIn(0x3DA) & 8;
  while (MachineFrameCount() < 25) {
    const bool now = PortIn(0x3DA) & 8;
    // Counts only the change from off to on, so several reads inside one retrace add a single
    // start.
    starts += now && !was;
    was = now;
  }
  EXPECT_EQ(starts, 25);
}

struct RateCase {
  uint16_t divisor;
  int ticks_in_one_second;
};

class TimerRate : public ClockTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(TimerRate, HandlerRunsAtClockOverDivisor) {
  if (GetParam().divisor != 0xFFFF) SetRate(GetParam().divisor);
  const uint64_t start = MachineNow();
  while (MachineNow() - start < kUnitsPerSecond) IdleHint();
  // Only whole periods count: 1193182 clocks / 1193 is 1000.15, giving 1000 ticks. Divisor 0
  // counts as 65536, which gives 18.2 and so 18.
  EXPECT_EQ(g_ticks.load(), GetParam().ticks_in_one_second);
}

// 0xFFFF stands for "not programmed": the power-on rate of 18.2 Hz.
INSTANTIATE_TEST_SUITE_P(Divisors, TimerRate,
                         ::testing::Values(RateCase{0xFFFF, 18}, RateCase{0, 18},
                                           RateCase{17045, 70}, RateCase{11931, 100},
                                           RateCase{1193, 1000}));

TEST_F(ClockTest, DefaultTimerHandlerSendsEndOfInterrupt) {
  TraceStart();
  SetRate(1193);
  while (g_ticks < 3) IdleHint();
  TraceStop();
  int eois = 0;
  for (int i = 0; i < TraceCount(); ++i) {
    // The trace also holds the port writes of SetRate, so both port and value are matched.
    eois += TraceAt(i).kind == TraceKind::PortOut && TraceAt(i).port == 0x20 &&
            TraceAt(i).value == 0x20;
  }
  EXPECT_EQ(eois, 3);
}

TEST_F(ClockTest, MemoryLoopOn70HzTimerEndsAfterTheRightTime) {
  SetRate(17045);
  while (g_ticks < 70) IdleHint();
  // 70 ticks of 17045 clocks: 0.99997 s, just short of the 60th frame.
  EXPECT_EQ(MachineNow(), 70ull * 17045 * 1200);
  EXPECT_EQ(MachineFrameCount(), 59u);
}

TEST_F(ClockTest, DisabledInterruptsHoldDeliveryOffAndNest) {
  SetRate(1193);
  DisableInterrupts();
  DisableInterrupts();
  for (int i = 0; i < 20; ++i) IdleHint();
  // One of two disables is still open, so the ticks that came due stay held.
  EnableInterrupts();
  for (int i = 0; i < 5; ++i) IdleHint();
  EXPECT_EQ(g_ticks.load(), 0);
  EnableInterrupts();
  IdleHint();
  EXPECT_GE(g_ticks.load(), 20);  // the overdue ticks come now, in order
}

}  // namespace
