// Waits on a real-time clock: a poll that finds nothing new, once the program is
// spinning, and the idle hint sleep until the next frame start or just after the next
// timer tick, whichever comes first.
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
std::vector<Wait> g_waits;   // the program thread's waits, in order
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
    NextFrame();   // the free polls are counted per frame
    g_waits.clear();
    poll();   // the first mouse poll always has news: the state it reports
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
  PortOut(0x40, 0xA9);   // 1193182 / 1193 = 1000 Hz
  PortOut(0x40, 0x04);
  g_waits.clear();
  const int ticks = g_ticks.load();
  for (int i = 0; i < 10; i++) IdleHint();
  ASSERT_EQ(g_waits.size(), 10u);
  for (const Wait& w : g_waits) EXPECT_LE(w.until - w.from, 2 * kMillisecondUnits) << "not to the frame start";
  EXPECT_GT(g_ticks.load(), ticks);
}

}  // namespace
