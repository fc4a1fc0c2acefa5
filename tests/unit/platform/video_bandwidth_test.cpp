// Writes to video memory take machine time when a bandwidth is set: a bucket of one
// screen's worth, full at the start; a write beyond it waits until the bus has drained.
#include "machine_fixture.h"

namespace {

class VideoBandwidth : public MachineTest {};

struct BandwidthCase {
  uint32_t bandwidth;  // bytes a second, 0 unlimited
  int writes;          // of 65536 bytes each, back to back
};

TEST_F(VideoBandwidth, BackToBackWritesTakeTheirTimeLessOneScreen) {
  const BandwidthCase cases[] = {{0, 50},          {20000000, 1}, {20000000, 4}, {20000000, 50},
                                 {65536 * 60, 30}, {1000000, 3},  {1000000, 10}};
  for (const BandwidthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bandwidth << " B/s, " << c.writes << " writes");
    MachineSettings settings;
    settings.video_bandwidth = c.bandwidth;
    Reset(settings);
    for (int i = 0; i < c.writes; i++) VideoWindowWritten(65536);
    const uint64_t bytes = uint64_t(c.writes) * 65536;
    // What does not fit into the bucket of one screen is waited for (to a unit a write);
    // the last wait drains the bus, so the program is at most one screen ahead of it.
    const uint64_t excess = c.bandwidth == 0 || bytes <= kScreenBytes ? 0 : bytes - kScreenBytes;
    const uint64_t wait = c.bandwidth == 0 ? 0 : excess * kUnitsPerSecond / c.bandwidth;
    const uint64_t screen = c.bandwidth == 0 || excess == 0
                                ? 0
                                : uint64_t{kScreenBytes} * kUnitsPerSecond / c.bandwidth;
    EXPECT_GE(MachineNow() + c.writes, wait);
    EXPECT_LE(MachineNow(), wait + screen + c.writes);
  }
}

TEST_F(VideoBandwidth, TimeSpentElsewhereDrainsTheWrites) {
  MachineSettings settings;
  settings.video_bandwidth = 20000000;  // a 307200-byte screen in 15.36 ms
  Reset(settings);
  for (int frame = 1; frame <= 10; frame++) {
    for (int k = 0; k < 5; k++) VideoWindowWritten(k == 4 ? 45056 : 65536);
    // A retrace wait after each screen: the writes are done by the next frame start.
    while (PortIn(0x3DA) & 8) {
    }
    while (!(PortIn(0x3DA) & 8)) {
    }
    EXPECT_EQ(MachineFrameCount(), uint64_t(frame));
  }
}

}  // namespace
