// The timer handler on IRQ 0 and the frame pacing over TimeCount.
#include "lib/timer.h"
#include "lib_fixture.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/ports.h"

using tov::old_timer, tov::temp, tov::TimeCount, tov::TimeDelay;

namespace {

// Calls of CountingHandler since SetUp, which is how the tests see that a tick was passed on.
std::atomic<int> g_chained_ticks{0};

// Stands for the system's handler: counts and sends the end of interrupt.
void CountingHandler() {
  g_chained_ticks.fetch_add(1);
  PortOut(0x20, 0x20);
}

// Puts CountingHandler on vector 8 as the handler that the library's timer will find and chain to.
// It is set after the base SetUp, which resets the machine. There is no matching TearDown, so each
// test uninstalls the timer itself.
class TimerTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    g_chained_ticks.store(0);
    SetInterruptVector(8, CountingHandler);
  }
  // Length of one tick in virtual time, 1200 units per count of the divisor. The division drops
  // the fraction: 1193182 / 70 gives 17045 counts.
  static uint64_t TickUnits(uint32_t rate) { return uint64_t(1193182 / rate) * 1200; }
};

// A rate and the two bytes of its divisor: 70 gives 17045, which is 4295h, so low is 95h and high
// 42h. 19 is the lowest whole rate whose divisor, 62799, still fits 16 bits.
struct RateCase {
  uint32_t rate;
  uint8_t low, high;
};

TEST_F(TimerTest, InstallHooksVector8AndProgramsTheDivisor) {
  const RateCase cases[] = {{70, 0x95, 0x42}, {100, 0x9B, 0x2E}, {19, 0x4F, 0xF5}};
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.rate);
    TraceStart();
    InstallTimerInterrupt(c.rate);
    const std::vector<PortWrite> expected = {{0x43, 0x34}, {0x40, c.low}, {0x40, c.high}};
    EXPECT_EQ(PortWrites(), expected);
    EXPECT_EQ(TimeDelay, c.rate);
    EXPECT_EQ(GetInterruptVector(8), &new_timer);
    EXPECT_EQ(old_timer, &CountingHandler);
    // Without this the next round would find new_timer on the vector and save that as old_timer.
    UnInstallTimerInterrupt();
  }
}

TEST_F(TimerTest, UnInstallRestoresVectorAndStandardRate) {
  InstallTimerInterrupt(70);
  TraceStart();
  UnInstallTimerInterrupt();
  // A divisor of 0 counts as 65536, the slowest rate, about 18.2 ticks a second.
  const std::vector<PortWrite> expected = {{0x43, 0x34}, {0x40, 0x00}, {0x40, 0x00}};
  EXPECT_EQ(PortWrites(), expected);
  EXPECT_EQ(GetInterruptVector(8), &CountingHandler);
  EXPECT_EQ(TimeDelay, 70u);
  // No more counting; the standard rate is back.
  TimeCount.store(0);
  const uint64_t start = MachineNow();
  while (g_chained_ticks.load() < 1) IdleHint();
  EXPECT_EQ(TimeCount.load(), 0u);
  // The standard tick of 65536 counts is longer than the 62799 of rate 19, so a timer left at 70
  // would fail here.
  EXPECT_GT(MachineNow() - start, TickUnits(19));
}

TEST_F(TimerTest, HandlerChainsOncePerTickAndWraps) {
  InstallTimerInterrupt(70);
  TimeCount.store(0xFFFFFFFFu);
  while (g_chained_ticks.load() < 1) IdleHint();
  EXPECT_EQ(TimeCount.load(), 0u);
  while (g_chained_ticks.load() < 50) IdleHint();
  // The first of the 50 ticks took the count from FFFFFFFFh to 0, which leaves 49.
  EXPECT_EQ(TimeCount.load(), 49u);
  UnInstallTimerInterrupt();
}

TEST_F(TimerTest, FrameDelayReturnsAfterTheLastTick) {
  InstallTimerInterrupt(70);
  TimeCount.store(77);
  const uint64_t start = MachineNow();
  // A delay of 0 still resets the count, from 77 to 0, but lets no time pass.
  FrameDelay(0);
  EXPECT_EQ(MachineNow(), start);
  EXPECT_EQ(TimeCount.load(), 0u);
  FrameDelay(3);
  EXPECT_EQ(g_chained_ticks.load(), 3);
  EXPECT_EQ(TimeCount.load(), 3u);
  EXPECT_EQ(temp, 3u);
  EXPECT_GE(MachineNow() - start, 3 * TickUnits(70));
  EXPECT_LT(MachineNow() - start, 4 * TickUnits(70));
  UnInstallTimerInterrupt();
}

TEST_F(TimerTest, TimeFrameCountsWholeSeconds) {
  InstallTimerInterrupt(70);
  const std::pair<uint32_t, uint32_t> cases[] = {{0, 0}, {69, 0}, {70, 1}, {139, 1}, {140, 2}};
  for (const auto& [ticks, seconds] : cases) {
    InitClock();
    EXPECT_EQ(TimeCount.load(), 0u);
    // The count is set directly, without waiting, so no real tick disturbs it. At 70 ticks a
    // second 139 is still 1 second and 140 is 2.
    TimeCount.store(ticks);
    EXPECT_EQ(TimeFrame(), seconds) << ticks;
    EXPECT_EQ(temp, seconds);
  }
  UnInstallTimerInterrupt();
}

TEST_F(TimerTest, FrameSkipWaitsForItsShareOfASecond) {
  InstallTimerInterrupt(70);
  InitClock();
  // The share is 70 / 35 = 2 ticks, counted from InitClock.
  EXPECT_EQ(FrameSkip(35), 0);
  EXPECT_EQ(TimeCount.load(), 2u);
  // Already reached: no wait, and the count is not reset.
  const uint64_t now = MachineNow();
  EXPECT_EQ(FrameSkip(35), 0);
  EXPECT_EQ(MachineNow(), now);
  InitClock();
  EXPECT_EQ(FrameSkip(100), 0);  // 70 / 100 = 0
  EXPECT_EQ(MachineNow(), now);
  EXPECT_EQ(TimeCount.load(), 0u);
  UnInstallTimerInterrupt();
}

}  // namespace
