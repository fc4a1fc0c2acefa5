// The colour table and the mouse driver.
#include "machine_fixture.h"

namespace {

using DacTest = MachineTest;

TEST_F(DacTest, DataPortAutoIncrementsAcrossEntriesAndMasksToSixBits) {
  // Each entry takes three bytes, so entry 5 starts at index 15 and six writes fill entries 5 and
  // 6. Only the low six bits stay: 0xFF becomes 0x3F and 0x41 becomes 0x01.
  PortOut(0x3C8, 5);
  for (uint8_t v : {63, 32, 0, 0xFF, 0x41, 7}) PortOut(0x3C9, v);
  EXPECT_EQ(DacTable()[15], 63);
  EXPECT_EQ(DacTable()[16], 32);
  EXPECT_EQ(DacTable()[17], 0);
  EXPECT_EQ(DacTable()[18], 0x3F);
  EXPECT_EQ(DacTable()[19], 0x01);
  EXPECT_EQ(DacTable()[20], 7);
  PortOut(0x3C8, 255);
  for (uint8_t v : {1, 2, 3, 4}) PortOut(0x3C9, v);
  EXPECT_EQ(DacTable()[767], 3);
  EXPECT_EQ(DacTable()[0], 4);  // wraps to entry 0
  PortOut(0x3C7, 5);
  EXPECT_EQ(PortIn(0x3C9), 63);
  EXPECT_EQ(PortIn(0x3C9), 32);
}

class MouseDriverTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // A fatal failure here keeps the test body from running, so the tests below can count on a
    // driver that answered its reset.
    ASSERT_EQ(Call(0x33, 0).w.ax, 0xFFFF);
  }
};

TEST_F(MouseDriverTest, ResetCentresAndStateReportsButtonsInDriverUnits) {
  CpuRegs r = Call(0x33, 3);
  // The driver reports eight units per pixel, so the centre pixel (320, 240) reads as 2560 and
  // 1920.
  EXPECT_EQ(r.w.cx, 8 * 320);
  EXPECT_EQ(r.w.dx, 8 * 240);
  FeedMousePixel(100, 50);
  FeedMouseButton(1, true);
  r = Call(0x33, 3);
  // The buttons form a bit mask: button 1 sets bit 1, value 2, and button 0 sets bit 0, value 1.
  EXPECT_EQ(r.w.bx, 2);
  EXPECT_EQ(r.w.cx, 800);
  EXPECT_EQ(r.w.dx, 400);
  FeedMouseButton(0, true);
  FeedMouseButton(1, false);
  EXPECT_EQ(Call(0x33, 3).w.bx, 1);
}

TEST_F(MouseDriverTest, RangesClampPositionAndSwapReversedEnds) {
  Call(0x33, 7, 0, 0, 8 * 640);
  Call(0x33, 8, 0, 8 * 480, 0);  // min > max: swapped
  FeedMousePixel(700, 500);
  CpuRegs r = Call(0x33, 3);
  EXPECT_EQ(r.w.cx, 8 * 640);
  EXPECT_EQ(r.w.dx, 8 * 480);
  Call(0x33, 7, 0, 80, 160);  // shrinking the range moves the cursor into it
  EXPECT_EQ(Call(0x33, 3).w.cx, 160);
  Call(0x33, 4, 0, 8, 8 * 100);
  r = Call(0x33, 3);
  // The 8 asked for lies below the range 80 to 160 and is raised to 80, while 800 fits the
  // vertical range.
  EXPECT_EQ(r.w.cx, 80);
  EXPECT_EQ(r.w.dx, 800);
  FeedMousePixel(-5, -5);
  r = Call(0x33, 3);
  EXPECT_EQ(r.w.cx, 80);
  EXPECT_EQ(r.w.dx, 0);
}

TEST_F(MouseDriverTest, NoDriverLeavesTheResetAtZero) {
  MachineSettings s;
  s.mouse = false;
  Reset(s);
  EXPECT_EQ(Call(0x33, 0).w.ax, 0);
}

TEST_F(MouseDriverTest, StatePollWithNothingNewRestsAtMostOneMillisecond) {
  // This poll uses up any news, so the next one finds nothing and rests.
  Call(0x33, 3);
  const uint64_t before = MachineNow();
  Call(0x33, 3);
  EXPECT_EQ(MachineNow() - before, kMillisecondUnits);
  FeedMousePixel(1, 1);
  const uint64_t fed = MachineNow();
  Call(0x33, 3);
  EXPECT_EQ(MachineNow(), fed);
}

}  // namespace
