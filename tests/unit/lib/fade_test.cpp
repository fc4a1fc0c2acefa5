// Palette fades (levels sent, port writes, pacing by TimeCount) and colour remap tables.
#include <algorithm>

#include "lib/fade.h"
#include "lib_fixture.h"
#include "platform/machine/ports.h"

using tov::TimeCount;

namespace {

// Components 0..63 spread over the entries, entry 0 at 63, 63, 63.
Bytes FadePalette() {
  Bytes p(768);
  for (int k = 0; k < 768; k++) p[k] = uint8_t((k * 5) % 64);
  p[0] = p[1] = p[2] = 63;
  return p;
}

Bytes Scaled(const Bytes& p, int level) {
  Bytes out(p.size());
  for (size_t k = 0; k < p.size(); k++) out[k] = uint8_t(p[k] * level / 100);
  return out;
}

class FadeTest : public LibTest {
 protected:
  // The levels sent, recovered from the value written for entry 0's red (63).
  static std::vector<int> LevelsOfRed(const std::vector<PortWrite>& writes) {
    std::vector<int> values;
    for (size_t i = 1; i < writes.size(); i += 768) values.push_back(writes[i].second);
    return values;
  }
  const Bytes p = FadePalette();
};

TEST_F(FadeTest, FadeInWithoutWaitingSendsLevelsBelowTo) {
  TraceStart();
  FadeIn(0, 0, 100, p.data());
  const std::vector<PortWrite> writes = PortWrites();
  ASSERT_EQ(writes.size(), 1u + 100 * 768);
  EXPECT_EQ(writes[0], PortWrite(0x3C8, 0));
  EXPECT_EQ(std::count_if(writes.begin(), writes.end(),
                          [](const PortWrite& w) { return w.first == 0x3C8; }),
            1);
  for (int level = 0; level < 100; level++) {
    for (int k = 0; k < 768; k += 97)
      ASSERT_EQ(writes[1 + level * 768 + k], PortWrite(0x3C9, uint8_t(p[k] * level / 100)))
          << level;
  }
  EXPECT_EQ(Dac(), Scaled(p, 99));
  EXPECT_EQ(DacTable()[0], 62);
}

TEST_F(FadeTest, FadeInTo101EndsWithThePaletteUnchanged) {
  FadeIn(0, 0, 101, p.data());
  EXPECT_EQ(Dac(), p);
}

TEST_F(FadeTest, FadeOutSendsLevelsDownToOneAboveTo) {
  TraceStart();
  FadeOut(0, 100, 0, p.data());
  const std::vector<PortWrite> writes = PortWrites();
  ASSERT_EQ(writes.size(), 1u + 100 * 768);
  std::vector<int> expected;
  for (int level = 100; level >= 1; level--) expected.push_back(63 * level / 100);
  EXPECT_EQ(LevelsOfRed(writes), expected);
  EXPECT_EQ(Dac(), Bytes(768, 0));  // level 1 already sends 0 everywhere
}

TEST_F(FadeTest, EqualLevelsSendNoColourAndKeepTimeCount) {
  TimeCount.store(1234);
  TraceStart();
  FadeIn(35, 40, 40, p.data());
  FadeOut(35, 40, 40, p.data());
  FadeIn(0, 50, 10, p.data());
  for (const PortWrite& w : PortWrites()) EXPECT_NE(w.first, 0x3C9);
  EXPECT_EQ(TimeCount.load(), 1234u);
}

TEST_F(FadeTest, EveryStepResetsTimeCountAlsoWithoutWaiting) {
  TimeCount.store(500);
  FadeIn(0, 0, 3, p.data());
  EXPECT_EQ(TimeCount.load(), 0u);
}

TEST_F(FadeTest, TimedStepWaitsForTicksThenTheRetrace) {
  InstallTimerInterrupt(70);
  const uint64_t start = MachineNow();
  FadeIn(35, 0, 3, p.data());  // 3 steps of at least 2 ticks each
  const uint64_t tick = uint64_t(1193182 / 70) * 1200;
  EXPECT_GE(MachineNow() - start, 6 * tick);
  EXPECT_LT(MachineNow() % kFrameUnits, kRetraceUnits);  // ended at the start of a retrace
  EXPECT_GE(TimeCount.load(), 2u);
  EXPECT_EQ(Dac(), Scaled(p, 2));
  UnInstallTimerInterrupt();
}

TEST_F(FadeTest, TimedFadeWithoutTimerDoesNotWaitForTicks) {
  FadeIn(35, 0, 2, p.data());  // TimeDelay 0: only the retrace waits
  EXPECT_LE(MachineNow(), 2 * kFrameUnits);
  EXPECT_EQ(Dac(), Scaled(p, 1));
}

// ---- CreateColorTable ----

class ColorTableTest : public LibTest {
 protected:
  // Entry i is (i, 255 - i, i / 2): all different, except entry 9 repeats entry 4.
  Bytes Palette() const {
    Bytes p(768);
    for (int i = 0; i < 256; i++) {
      p[3 * i] = uint8_t(i);
      p[3 * i + 1] = uint8_t(255 - i);
      p[3 * i + 2] = uint8_t(i / 2);
    }
    std::copy(p.begin() + 12, p.begin() + 15, p.begin() + 27);
    return p;
  }
  Bytes table = Bytes(256, 0xEE);
};

TEST_F(ColorTableTest, FullWeightKeepsEachColourAtItsFirstEntry) {
  const Bytes p = Palette();
  CreateColorTable(p.data(), 200, 0, 0, 100, table.data());
  for (int i = 0; i < 256; i++) EXPECT_EQ(table[i], i == 9 ? 4 : i) << i;
}

TEST_F(ColorTableTest, ZeroWeightMapsAllToTheNearestOfTheGivenColour) {
  const Bytes p = Palette();
  // Entries 98 (98, 157, 49) and 99 (99, 156, 49) are both 1 away: the first wins.
  CreateColorTable(p.data(), 99, 157, 49, 0, table.data());
  EXPECT_EQ(table, Bytes(256, 98));
}

TEST_F(ColorTableTest, HalvesAreTruncatedSeparately) {
  // Entry 0 (9, 9, 9), 1 black, 2 (1, 1, 1), the rest far away.
  Bytes p(768, 200);
  std::fill(p.begin(), p.begin() + 3, 9);
  std::fill(p.begin() + 3, p.begin() + 6, 0);
  std::fill(p.begin() + 6, p.begin() + 9, 1);
  CreateColorTable(p.data(), 1, 1, 1, 50, table.data());
  EXPECT_EQ(table[2], 1);  // 1/2 + 1/2 = 0 + 0: black, not (1, 1, 1)
  EXPECT_EQ(table[0], 2);  // 9/2 + 1/2 = 4 + 0: (1, 1, 1) is nearest (9), black is 12 away
}

}  // namespace
