// The window's real time on the host's own clock: the watchdog delivers the interrupts
// while the program computes without polling; its polls and waits deliver them on its
// own thread.
#include <atomic>
#include <chrono>
#include <thread>
#include "machine_fixture.h"
#include "platform/machine/backend.h"

namespace {

std::atomic<int> g_ticks{0};
std::atomic<int> g_keys{0};
std::atomic<bool> g_on_program_thread{false};
std::thread::id g_program_thread;

void Tick() {
  g_ticks.fetch_add(1);
  if (std::this_thread::get_id() == g_program_thread) g_on_program_thread = true;
  PortOut(0x20, 0x20);
}

void Key() {
  DisableInterrupts();
  if (PortIn(0x60) == 0x1E + g_keys.load()) g_keys.fetch_add(1);
  PortOut(0x20, 0x20);
  EnableInterrupts();
}

void NoPoll() {}
void NoShutdown() {}
bool NoFrameWork() { return false; }
const Backend kRealTime = {"real-time test", SteadyHostClock(), NoPoll,  nullptr,
                           NoShutdown,       nullptr,           nullptr, true};
// No work at frame starts: an idle hint with nothing due rests a second, or until input.
const Backend kQuiet = {"quiet real time", SteadyHostClock(), NoPoll,
                        nullptr,           NoShutdown,        NoFrameWork};

class RealTimeTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    g_ticks = 0;
    g_keys = 0;
    g_on_program_thread = false;
    g_program_thread = std::this_thread::get_id();
    SetInterruptVector(8, Tick);
    SetInterruptVector(9, Key);
    MachineSetBackend(&kRealTime);
  }
  void TearDown() override { MachineReset(MachineSettings{}); }
  // Waits (up to 20 s of host time) for the condition.
  template <typename F>
  static bool Eventually(F done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < give_up) IdleHint();
    return done();
  }
  // The same for a program that computes and never polls.
  template <typename F>
  static bool EventuallyWithoutPolls(F done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    return done();
  }
};

TEST_F(RealTimeTest, ThreadDeliversTimerAndKeyboardInterrupts) {
  PortOut(0x43, 0x34);
  PortOut(0x40, 0x9B);  // 100 Hz
  PortOut(0x40, 0x2E);
  for (uint8_t c = 0x1E; c < 0x1E + 5; ++c) FeedKeyboardByte(c);
  EXPECT_TRUE(EventuallyWithoutPolls([] { return g_ticks >= 5 && g_keys == 5; }));
  EXPECT_FALSE(g_on_program_thread.load());
  EXPECT_GE(MachineNow(), 5 * 11931ull * 1200);

  // Waiting in idle hints, the program gets them on its own thread; once it computes
  // again, the watchdog delivers them again.
  EXPECT_TRUE(Eventually([] { return g_ticks >= 10; }));
  EXPECT_TRUE(g_on_program_thread.load());
  FeedKeyboardByte(0x1E + 5);
  EXPECT_TRUE(Eventually([] { return g_keys == 6; }));
  g_on_program_thread = false;
  const int ticks = g_ticks.load();
  EXPECT_TRUE(EventuallyWithoutPolls([&] { return g_ticks >= ticks + 5; }));
  EXPECT_FALSE(g_on_program_thread.load());
}

TEST_F(RealTimeTest, DisabledInterruptsHoldTheThreadOff) {
  PortOut(0x43, 0x34);
  PortOut(0x40, 0x9B);
  PortOut(0x40, 0x2E);
  ASSERT_TRUE(Eventually([] { return g_ticks >= 1; }));
  DisableInterrupts();
  const int held = g_ticks.load();
  FeedKeyboardByte(0x1E);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(g_ticks.load(), held);
  EXPECT_EQ(g_keys.load(), 0);
  EnableInterrupts();
  EXPECT_TRUE(Eventually([&] { return g_ticks > held && g_keys == 1; }));
}

TEST_F(RealTimeTest, InputFromAnotherThreadEndsARestEarly) {
  MachineReset(MachineSettings{});
  MachineSetBackend(&kQuiet);
  std::atomic<bool> woken{false};
  std::thread feeder([&] {
    while (!woken) {  // again and again, in case the sleep had not begun yet
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      FeedMouseButton(0, true);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  IdleHint();
  woken = true;
  feeder.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

}  // namespace
