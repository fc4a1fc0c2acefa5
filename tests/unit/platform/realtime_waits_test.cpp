// Waits on a real-time clock (the fake one, stepped by hand): a poll that finds nothing
// new, once the program is spinning, and the idle hint rest until the next frame start
// or the next timer tick, whichever comes first; a rest within a millisecond with nothing
// due runs machine time ahead instead; ticks nobody can notice wake nobody; every
// retrace and every tick comes on time, whatever the screen, the input and the program's
// waits were.
#include <algorithm>
#include <vector>
#include "fake_clock.h"
#include "machine_fixture.h"
#include "platform/machine/console.h"
#include "platform/machine/devices.h"

namespace {

std::vector<uint64_t> g_tick_times;  // machine time of each tick the handler saw
bool g_frame_wanted = true;

void Tick() {
  g_tick_times.push_back(MachineNow());
  PortOut(0x20, 0x20);
}
void NoPoll() {}
void NoShutdown() {}
bool FrameWanted() { return g_frame_wanted; }
const Backend kFake = {"fake clock", &fake_clock::kClock, NoPoll, nullptr, NoShutdown, FrameWanted};

class RealTimeWaits : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    g_tick_times.clear();
    g_frame_wanted = true;
    fake_clock::Start(&kFake);
  }
  void TearDown() override { MachineReset(MachineSettings{}); }
};

void MousePoll() {
  CpuRegs r{};
  r.w.ax = 3;
  MachineInterrupt(0x33, &r);
}
void KeyPoll() { ConsoleKeyAvailable(); }

void SetTimer(uint16_t divisor) {
  PortOut(0x43, 0x34);
  PortOut(0x40, divisor & 0xFF);
  PortOut(0x40, divisor >> 8);
}
constexpr uint16_t k1000Hz = 1193;
constexpr uint64_t k1000HzUnits = 1193 * 1200;

void ToNextFrameStart() {
  fake_clock::Advance((MachineFrameCount() + 1) * kFrameUnits - MachineNow());
}

// The host's nanoseconds are coarser than machine time: a sleep's end is read back to
// within a unit.
bool AtFrameStart(const fake_clock::Sleep& s) { return s.until % kFrameUnits <= 1; }

TEST_F(RealTimeWaits, SpinningPollsRestUntilTheNextFrameStart) {
  for (void (*poll)() : {MousePoll, KeyPoll}) {
    ToNextFrameStart();  // the free polls are counted per frame
    fake_clock::g_sleeps.clear();
    poll();  // the first mouse poll always has news: the state it reports
    // A loop paced by the retrace polls a few times a pass: those polls never wait.
    for (int i = 0; i < 3; i++) poll();
    EXPECT_TRUE(fake_clock::g_sleeps.empty());
    // A loop that only polls rests to the next frame start (no tick is heard).
    for (int i = 0; i < 60; i++) poll();
    ASSERT_GE(fake_clock::g_sleeps.size(), 5u);
    for (const fake_clock::Sleep& s : fake_clock::g_sleeps) {
      EXPECT_TRUE(AtFrameStart(s)) << s.from << " -> " << s.until;
      EXPECT_LE(s.until - s.from, kFrameUnits);
    }
  }
}

TEST_F(RealTimeWaits, IdleHintRestsUntilTheNextTickAndDeliversItOnTime) {
  SetInterruptVector(8, Tick);
  SetTimer(k1000Hz);
  const uint64_t first = MachineNow() + k1000HzUnits;
  for (int i = 0; i < 10; i++) IdleHint();
  ASSERT_EQ(g_tick_times.size(), 10u);
  for (size_t i = 0; i < g_tick_times.size(); i++)
    EXPECT_EQ(g_tick_times[i], first + i * k1000HzUnits) << "tick " << i;
  for (const fake_clock::Sleep& s : fake_clock::g_sleeps)
    EXPECT_LE(s.until - s.from, k1000HzUnits) << "not to the frame start";
}

TEST_F(RealTimeWaits, ARestWithinAMillisecondWithNothingDueRunsAhead) {
  // The retrace ends 1/20 frame after it starts: the read that finds it still on runs
  // ahead to its end instead of sleeping.
  while (!(PortIn(0x3DA) & 0x08)) {
  }
  fake_clock::g_sleeps.clear();
  const uint64_t host = fake_clock::ToMachine(fake_clock::g_ns);
  EXPECT_EQ(PortIn(0x3DA) & 0x08, 0);
  EXPECT_TRUE(fake_clock::g_sleeps.empty());
  EXPECT_EQ(MachineNow(), host + kRetraceUnits);

  // With ticks the program hears in between, it sleeps to each of them instead.
  SetInterruptVector(8, Tick);
  SetTimer(597);  // 2000 Hz: a tick every 0.5 ms
  while (!(PortIn(0x3DA) & 0x08)) {
  }
  fake_clock::g_sleeps.clear();
  g_tick_times.clear();
  EXPECT_EQ(PortIn(0x3DA) & 0x08, 0);
  EXPECT_GE(fake_clock::g_sleeps.size(), 1u);
  EXPECT_GE(g_tick_times.size(), 1u);
  EXPECT_LE(MachineNow() - fake_clock::ToMachine(fake_clock::g_ns), kMillisecondUnits);
}

TEST_F(RealTimeWaits, TicksToTheDefaultHandlerWakeNobodyAndNeverArriveLater) {
  SetTimer(k1000Hz);  // vector 8 keeps its default handler
  for (int i = 0; i < 3; i++) IdleHint();
  ASSERT_EQ(fake_clock::g_sleeps.size(), 3u);
  for (const fake_clock::Sleep& s : fake_clock::g_sleeps)
    EXPECT_TRUE(AtFrameStart(s)) << "woke for a tick nobody hears";
  // Nor at frame starts the backend has no work at: a second's rest, or input.
  g_frame_wanted = false;
  fake_clock::g_sleeps.clear();
  IdleHint();
  ASSERT_EQ(fake_clock::g_sleeps.size(), 1u);
  EXPECT_EQ(fake_clock::g_sleeps[0].until - fake_clock::g_sleeps[0].from, kUnitsPerSecond);
  const uint64_t click = MachineNow() + 20 * kMillisecondUnits;
  fake_clock::InputAt(click, [] { FeedMouseButton(0, true); });
  IdleHint();
  EXPECT_EQ(MachineNow(), click) << "input did not end the rest";
  // The timer's count still runs: the count left to the next tick is not stuck at 0.
  bool counting = false;
  for (int i = 0; i < 20 && !counting; i++) {
    counting = PortIn(0x40) != 0;
    fake_clock::Advance(kMillisecondUnits / 7);
  }
  EXPECT_TRUE(counting);
  // A handler installed after 40 ms of unheard ticks gets only the ticks from then on.
  fake_clock::Advance(40 * kMillisecondUnits);
  SetInterruptVector(8, Tick);
  const uint64_t start = MachineNow();
  while (MachineNow() < start + 10 * kMillisecondUnits) IdleHint();
  EXPECT_GE(g_tick_times.size(), 9u);
  EXPECT_LE(g_tick_times.size(), 11u) << "ticks from before the handler arrived late";
}

struct RetraceCase {
  const char* what;
  bool input_polls, handler, input_now_and_then, frame_wanted;
};

// A title screen's loop for `seconds`: the retrace ends, input polls, the wait for the
// next retrace. Returns the retraces it counted.
int CountRetraces(const RetraceCase& c, uint64_t seconds) {
  g_frame_wanted = c.frame_wanted;
  if (c.handler) SetInterruptVector(8, Tick);
  int retraces = 0;
  while (MachineNow() < seconds * kUnitsPerSecond) {
    while (PortIn(0x3DA) & 0x08) {
    }
    if (c.input_polls) {
      MousePoll();
      KeyPoll();
    }
    if (c.input_now_and_then && retraces % 50 == 0) FeedMouseButton(0, retraces % 100 == 0);
    while (!(PortIn(0x3DA) & 0x08)) {
    }
    ++retraces;
  }
  return retraces;
}

// It counts 60 retraces a second whatever it does and whatever the screen shows.
TEST_F(RealTimeWaits, EveryRetraceComesAtSixtyASecond) {
  const RetraceCase cases[] = {
      {"polls input on a still screen", true, false, false, false},
      {"polls input, the window refreshes", true, false, false, true},
      {"counts retraces only", false, false, false, false},
      {"with a timer handler of its own", true, true, false, false},
      {"input now and then", true, false, true, false},
  };
  for (const RetraceCase& c : cases) {
    MachineReset(MachineSettings{});
    fake_clock::Start(&kFake);
    EXPECT_EQ(CountRetraces(c, 3), 180) << c.what;
    MachineReset(MachineSettings{});  // virtual time (headless) alike
    EXPECT_EQ(CountRetraces(c, 3), 180) << c.what << ", virtual time";
  }
}

// A program leaves an idle wait and computes for 30 ms without a poll: the watchdog's
// looks (its thread's loop, run here by hand) bring every tick of a 1000 Hz timer within
// a quarter of a millisecond of due.
TEST_F(RealTimeWaits, TicksComeOnTimeWhileTheProgramComputesAfterAnIdleWait) {
  SetInterruptVector(8, Tick);
  SetTimer(k1000Hz);
  while (g_tick_times.size() < 5) IdleHint();
  const uint64_t first_due = g_tick_times.back() + k1000HzUnits;
  const uint64_t end = MachineNow() + 30 * kMillisecondUnits;
  uint64_t look = 0;
  while (MachineNow() < end) {
    fake_clock::Advance(kMillisecondUnits / 20);
    while (MachineNow() >= look) {
      const uint64_t now = MachineNow();
      look = WatchdogPass(now);
      if (look > now) break;
    }
  }
  ASSERT_GE(g_tick_times.size(), 5u + 29u);
  for (size_t i = 5; i < g_tick_times.size(); i++) {
    const uint64_t due = first_due + (i - 5) * k1000HzUnits;
    EXPECT_GE(g_tick_times[i], due);
    EXPECT_LE(g_tick_times[i] - due, kMillisecondUnits * 3 / 10) << "tick " << i;
  }
}

// A loop that presents without waiting for the retrace is paced by the video bus: it
// keeps the bus's pace, and the host sleeps once a present, not at every window's copy.
TEST_F(RealTimeWaits, ALoopPacedByTheBusSleepsOnceAPresent) {
  MachineSettings settings;
  settings.video_bandwidth = 20000000;  // a screen in 15.36 ms
  MachineReset(settings);
  fake_clock::Start(&kFake);
  g_frame_wanted = false;
  constexpr int kPresents = 20;
  for (int present = 0; present < kPresents; present++) {
    for (int k = 0; k < 5; k++) VideoWindowWritten(k == 4 ? 45056 : 65536);
  }
  const uint64_t screen = uint64_t{kScreenBytes} * kUnitsPerSecond / settings.video_bandwidth;
  // The bucket held one screen; to a unit a write.
  EXPECT_GE(MachineNow() + 5 * kPresents, (kPresents - 1) * screen);
  EXPECT_LE(MachineNow(), kPresents * screen + 5 * kPresents);
  EXPECT_LE(fake_clock::g_sleeps.size(), size_t{kPresents});
}

}  // namespace
