// Waits on a real-time clock: a poll that finds nothing new, once the program is
// spinning, and the idle hint sleep until the next frame start or just after the next
// timer tick, whichever comes first; a wait within a millisecond with nothing due runs
// machine time ahead instead; ticks nobody can notice wake nobody; a still picture
// shown to an idle program brings its retrace only every few frames, until input.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>
#include "machine_fixture.h"
#include "platform/machine/backend.h"
#include "platform/machine/console.h"

namespace {

struct Wait {
  uint64_t from, until;
};
std::vector<Wait> g_waits;  // the program thread's waits, in order
std::atomic<int> g_ticks{0};

void RecordingWait(uint64_t until) {
  const uint64_t from = MachineNow();
  MachineSleepUntil(until);
  g_waits.push_back({from, until});
}
void NoPoll() {}
void NoShutdown() {}
const Backend kRecording = {"recording real time", true, NoPoll, RecordingWait, NoShutdown};

void Tick() {
  g_ticks.fetch_add(1);
  PortOut(0x20, 0x20);
}

class RealTimeWaits : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    g_waits.clear();
    g_ticks = 0;
    MachineSetBackend(&kRecording);
  }
  void TearDown() override { MachineReset(MachineSettings{}); }
};

void MousePoll() {
  CpuRegs r{};
  r.w.ax = 3;
  MachineInterrupt(0x33, &r);
}
void KeyPoll() { ConsoleKeyAvailable(); }

void NextFrame() {
  const uint64_t frame = MachineFrameCount();
  while (MachineFrameCount() == frame) std::this_thread::sleep_for(std::chrono::microseconds(100));
}

bool AtFrameStart(const Wait& w) { return w.until % kFrameUnits == 0; }
bool WithinAFrame(const Wait& w) { return w.until > w.from && w.until - w.from <= kFrameUnits; }

TEST_F(RealTimeWaits, SpinningPollsSleepUntilTheNextFrameStartOrTick) {
  for (void (*poll)() : {MousePoll, KeyPoll}) {
    NextFrame();  // the free polls are counted per frame
    g_waits.clear();
    poll();  // the first mouse poll always has news: the state it reports
    // A loop paced by the retrace polls a few times a pass: those polls never wait.
    for (int i = 0; i < 3; i++) poll();
    EXPECT_TRUE(g_waits.empty());
    // A loop that only polls sleeps to the next frame start, or to just after the next
    // tick of the timer (18.2 Hz) when that comes first.
    for (int i = 0; i < 60; i++) poll();
    ASSERT_GE(g_waits.size(), 5u);
    uint64_t longest = 0;
    int at_frame_start = 0;
    for (const Wait& w : g_waits) {
      EXPECT_TRUE(WithinAFrame(w)) << w.from << " -> " << w.until;
      longest = std::max(longest, w.until - w.from);
      at_frame_start += AtFrameStart(w);
    }
    EXPECT_GT(longest, 10 * kMillisecondUnits) << "no 1 ms cap";
    EXPECT_GT(at_frame_start, 0);
  }
}

TEST_F(RealTimeWaits, IdleHintSleepsUntilJustAfterTheNextTick) {
  SetInterruptVector(8, Tick);
  PortOut(0x43, 0x34);
  PortOut(0x40, 0xA9);  // 1193182 / 1193 = 1000 Hz
  PortOut(0x40, 0x04);
  g_waits.clear();
  const int ticks = g_ticks.load();
  for (int i = 0; i < 10; i++) IdleHint();
  ASSERT_EQ(g_waits.size(), 10u);
  for (const Wait& w : g_waits)
    EXPECT_LE(w.until - w.from, 2 * kMillisecondUnits) << "not to the frame start";
  EXPECT_GT(g_ticks.load(), ticks);
}

void SetTimer1000Hz() {
  PortOut(0x43, 0x34);
  PortOut(0x40, 0xA9);  // 1193182 / 1193 = 1000 Hz
  PortOut(0x40, 0x04);
}

void SleepHost(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST_F(RealTimeWaits, AWaitWithinAMillisecondWithNothingDueRunsAhead) {
  // The retrace ends 1/20 frame after it starts: the read that finds it still on runs
  // ahead to its end instead of sleeping.
  while (!(PortIn(0x3DA) & 0x08)) {
  }
  g_waits.clear();
  EXPECT_EQ(PortIn(0x3DA) & 0x08, 0);
  EXPECT_TRUE(g_waits.empty()) << "slept " << g_waits[0].until - g_waits[0].from;
  EXPECT_LE(MachineNow() - MachineHostTime(), kMillisecondUnits);

  SleepHost(2);  // the host clock catches up
  const uint64_t now = MachineNow();
  EXPECT_TRUE(MachineRunAheadTo(now + kMillisecondUnits / 2));
  EXPECT_GE(MachineNow(), now + kMillisecondUnits / 2);
  EXPECT_FALSE(MachineRunAheadTo(MachineNow() + 2 * kMillisecondUnits)) << "too far";
  SleepHost(2);
  SetInterruptVector(8, Tick);
  PortOut(0x43, 0x34);
  PortOut(0x40, 0x55);  // 1193182 / 597 = 2000 Hz: a tick in every 0.95 ms
  PortOut(0x40, 0x02);
  EXPECT_FALSE(MachineRunAheadTo(MachineNow() + kMillisecondUnits * 95 / 100))
      << "past a tick the program hears";

  MachineReset(MachineSettings{});  // virtual time: its waits move it anyway
  const uint64_t virtual_now = MachineNow();
  EXPECT_FALSE(MachineRunAheadTo(virtual_now + 1));
  EXPECT_EQ(MachineNow(), virtual_now);
}

TEST_F(RealTimeWaits, TicksToTheDefaultHandlerWakeNobodyAndNeverArriveLater) {
  SetTimer1000Hz();  // vector 8 keeps its default handler
  g_waits.clear();
  for (int i = 0; i < 3; i++) IdleHint();
  ASSERT_EQ(g_waits.size(), 3u);
  for (const Wait& w : g_waits) EXPECT_TRUE(AtFrameStart(w)) << "woke for a tick nobody hears";
  // The timer's count still runs: the count left to the next tick is not stuck at 0.
  bool counting = false;
  for (int i = 0; i < 20 && !counting; i++) {
    counting = PortIn(0x40) != 0;
    std::this_thread::sleep_for(std::chrono::microseconds(150));
  }
  EXPECT_TRUE(counting);
  // A handler installed after 40 ms of unheard ticks gets only the ticks from then on.
  SleepHost(40);
  SetInterruptVector(8, Tick);
  const auto start = std::chrono::steady_clock::now();
  SleepHost(10);
  const int ticks = g_ticks.load();
  const auto host_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
  EXPECT_GE(ticks, 1);
  EXPECT_LE(ticks, host_ms + 2) << "ticks from before the handler arrived late";
}

bool g_still = true;
bool Still() { return g_still; }

// A pass of an idle loop: the retrace ends, input polls (with `poll`), then the read that
// waits for the next retrace. Returns the frames from the pass's start to the time the
// retrace began for it, by the waits it asked for (which end early only on input);
// `*ended`, the frame it ended in.
uint64_t PassFrames(bool poll, uint64_t* ended = nullptr) {
  while (PortIn(0x3DA) & 0x08) {
  }
  if (poll) {
    MousePoll();
    MousePoll();
  }
  const uint64_t frame = MachineFrameCount();
  g_waits.clear();
  EXPECT_EQ(PortIn(0x3DA) & 0x08, 0x08);
  if (ended) *ended = MachineFrameCount();
  uint64_t until = (frame + 1) * kFrameUnits;  // a wait that ran ahead is not recorded
  for (const Wait& w : g_waits) until = std::max(until, w.until);
  return until / kFrameUnits - frame;
}

struct StillCase {
  const char* what;
  bool still, poll, handler, input_before;
  uint64_t frames;
};

TEST_F(RealTimeWaits, AStillPictureForAnIdleLoopBringsTheRetraceEveryFourthFrame) {
  const StillCase cases[] = {
      {"still, idle", true, true, false, false, 4},
      {"the picture changed lately", false, true, false, false, 1},
      {"no input poll in the pass (a delay counted in retraces)", true, false, false, false, 1},
      {"a timer handler of the program's own", true, true, true, false, 1},
      {"input within the last second", true, true, false, true, 1},
  };
  for (const StillCase& c : cases) {
    MachineReset(MachineSettings{});
    MachineSetBackend(&kRecording);
    MachineSetDisplayStill(Still);
    g_still = c.still;
    if (c.handler) SetInterruptVector(8, Tick);
    if (c.input_before) MachineNotifyInput();
    EXPECT_EQ(PassFrames(c.poll), c.frames) << c.what;
    if (c.frames == 1) continue;
    EXPECT_EQ(PassFrames(c.poll), c.frames) << c.what << ", the next pass";
  }
  MachineReset(MachineSettings{});  // headless: no backend says the picture is still
  g_still = true;
  EXPECT_EQ(PassFrames(true), 1u) << "virtual time";
}

TEST_F(RealTimeWaits, InputEndsTheLongerWaitAtTheNextRetrace) {
  MachineSetDisplayStill(Still);
  g_still = true;
  ASSERT_EQ(PassFrames(true), 4u);
  std::atomic<uint64_t> input_frame{0};
  std::thread feeder([&] {
    SleepHost(20);  // a frame and a bit into a wait of three frames
    input_frame = MachineFrameCount();
    MachineNotifyInput();
  });
  uint64_t ended = 0;
  PassFrames(true, &ended);
  feeder.join();
  // At the next retrace after the input; a frame more for a host that ran the test late.
  EXPECT_LE(ended, input_frame + 2) << "the wait ran on past the input";
  EXPECT_EQ(PassFrames(true), 1u) << "input just came: every retrace again";
}

}  // namespace
