// The mouse unit: driver calls, position in pixels, buttons, the software cursor.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/state.h"
#include "editor_fixture.h"
#include "lib/mouse.h"
#include "platform/machine/backend.h"
#include "platform/machine/host.h"

using tov::mx, tov::my;

namespace {

// Tests the mouse unit against the emulated machine: input is fed in at machine level and read
// back through the unit's functions, the globals mx and my, or a drawn page. SetUp must have run
// InitMouse before positions make sense, since that sets the driver's range. Tests that need a
// different machine reset it to the default settings when done.
class Mouse : public editor_test::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_EQ(InitMouse(), 1);
    // Background colour 7 makes pixels the cursor did not touch recognisable.
    std::memset(page, 7, sizeof page);
  }
  // No range check: x must be 0 to 639 and y 0 to 479.
  uint8_t At(int x, int y) const { return page[y * 640 + x]; }
  uint8_t page[640 * 480];
};

// The registers compared for a call to mouse interrupt 0x33; ax holds the function number.
struct DriverCall {
  uint16_t ax, cx, dx;
};

TEST_F(Mouse, InitMouseResetsLimitsCentresAndSetsTheRatio) {
  TraceStart();
  EXPECT_EQ(InitMouse(), 1);
  TraceStop();
  std::vector<DriverCall> calls;
  for (int i = 0; i < TraceCount(); i++) {
    const TraceEvent& e = TraceAt(i);
    if (e.kind == TraceKind::Interrupt && e.intno == 0x33)
      calls.push_back({e.regs.w.ax, e.regs.w.cx, e.regs.w.dx});
  }
  // Reset, horizontal range, vertical range, position, ratio. The driver works in eighths of a
  // pixel: 640 * 8 = 5120, 480 * 8 = 3840, and the centre 320,240 becomes 2560,1920.
  const DriverCall expected[] = {
      {0, 0, 0}, {7, 0, 5120}, {8, 0, 3840}, {4, 2560, 1920}, {0x0F, 1, 1}};
  ASSERT_EQ(calls.size(), std::size(expected));
  for (size_t i = 0; i < calls.size(); i++) {
    EXPECT_EQ(calls[i].ax, expected[i].ax) << "call " << i;
    // The reset takes no input in cx and dx, so their contents do not matter.
    if (i > 0) {
      EXPECT_EQ(calls[i].cx, expected[i].cx) << "call " << i;
      EXPECT_EQ(calls[i].dx, expected[i].dx) << "call " << i;
    }
  }
  GetCursorPos();
  EXPECT_EQ(mx, 320);
  EXPECT_EQ(my, 240);
}

// Does not use the fixture, whose SetUp insists on a working driver.
TEST(MouseNoDriver, InitMouseReturnsZero) {
  MachineSettings settings;
  settings.mouse = false;
  MachineReset(settings);
  EXPECT_EQ(InitMouse(), 0);
  // Gives the mouse back to whatever test runs next in this process.
  MachineReset(MachineSettings{});
}

TEST_F(Mouse, PositionIsInPixelsAndReachesTheFarEdge) {
  SetCursorPos(100, 50);
  GetCursorPos();
  EXPECT_EQ(mx, 100);
  EXPECT_EQ(my, 50);
  FeedMousePixel(700, 900);  // kept within the range set by InitMouse
  GetCursorPos();
  // The limit 5120 / 8 gives 640, one past the last visible column, so drawing has to cope with
  // it.
  EXPECT_EQ(mx, 640);
  EXPECT_EQ(my, 480);
}

// The result is the held buttons, left 1 and right 2, ANDed with the mask: both held is 3, and
// mask 1 leaves 1.
TEST_F(Mouse, ButtonDownMasksTheHeldButtons) {
  struct Case {
    bool left, right;
    uint8_t mask, expected;
  } cases[] = {
      {false, false, 3, 0}, {true, false, 1, 1}, {true, false, 2, 0}, {false, true, 1, 0},
      {false, true, 2, 2},  {false, true, 3, 2}, {true, true, 3, 3},  {true, true, 1, 1},
  };
  for (const Case& c : cases) {
    // Both buttons are set for each case, so no state carries over from the one before.
    FeedMouseButton(0, c.left);
    FeedMouseButton(1, c.right);
    EXPECT_EQ(ButtonDown(c.mask), c.expected) << c.left << c.right << " mask " << int(c.mask);
  }
}

// A backend that lets the left button go after a few polls.
int g_polls_until_release;
// Counts down to zero and releases once; further polls do nothing. A wait loop that never polls
// the backend would hang.
void ReleasingPoll() {
  if (g_polls_until_release > 0 && --g_polls_until_release == 0) FeedMouseButton(0, false);
}
void NoShutdown() {}
const Backend kReleasing = {"releasing", nullptr, ReleasingPoll, MachineSetVirtualTime, NoShutdown};

// ButtonUp gives 1 when the masked button is already up, and 0 when it had to wait for the
// release.
TEST_F(Mouse, ButtonUpReturnsAtOnceOrAfterTheRelease) {
  EXPECT_EQ(ButtonUp(1), 1);
  FeedMouseButton(1, true);  // the right button does not count for mask 1
  EXPECT_EQ(ButtonUp(1), 1);
  FeedMouseButton(0, true);
  g_polls_until_release = 5;
  MachineSetBackend(&kReleasing);
  EXPECT_EQ(ButtonUp(1), 0);
  EXPECT_EQ(ButtonDown(1), 0);
  MachineReset(MachineSettings{});
}

TEST_F(Mouse, CursorAtTheOriginKeepsItsTransparentHotSpot) {
  SetMouseCursor(Normal);
  FeedMousePixel(0, 0);
  PutMouseGraphic(page);
  EXPECT_EQ(mx, 0);
  EXPECT_EQ(At(0, 0), 7);
  EXPECT_EQ(At(1, 0), 254);
  EXPECT_EQ(At(0, 1), 254);
  // Colour 0 is drawn over the background, so it is not the transparent one.
  EXPECT_EQ(At(1, 1), 0);
  EXPECT_EQ(At(15, 15), 7);
}

TEST_F(Mouse, CursorIsClippedOnTheRightAndAtTheBottom) {
  uint8_t image[256];
  for (int i = 0; i < 256; i++) image[i] = uint8_t(i % 16 + 1);  // column number + 1
  SetMouseCursor(image);
  FeedMousePixel(630, 470);
  // No GetCursorPos comes first: drawing has to pick up the fed position by itself.
  PutMouseGraphic(page);
  // Only 10 of the 16 image columns fit, so x 630 to 639 show values 1 to 10.
  for (int x = 620; x < 640; x++) EXPECT_EQ(At(x, 470), x < 630 ? 7 : x - 630 + 1) << x;
  EXPECT_EQ(At(0, 471), 7);                             // nothing wraps into the next row
  for (int x = 0; x < 16; x++) EXPECT_EQ(At(x, 0), 7);  // nor past the bottom
  // Wipes the first cursor, since the next check expects a wholly untouched page.
  std::memset(page, 7, sizeof page);
  FeedMousePixel(640, 480);
  PutMouseGraphic(page);
  for (uint8_t b : page) ASSERT_EQ(b, 7);
}

TEST_F(Mouse, ReadMouseCursorFillsAsFarAsTheFileGoes) {
  uint8_t buffer[256];
  std::memset(buffer, 9, sizeof buffer);
  const std::string dir = ::testing::TempDir();
  EXPECT_FALSE(ReadMouseCursor((dir + "/no-such-cursor.cur").c_str(), buffer));
  const std::string path = dir + "/short.cur";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite("\x01\x02\x03", 1, 3, f);
  std::fclose(f);
  // Three bytes are enough for success; the other 253 keep the 9 set beforehand.
  EXPECT_TRUE(ReadMouseCursor(path.c_str(), buffer));
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(buffer[3], 9);
  EXPECT_EQ(buffer[255], 9);
  std::remove(path.c_str());
}

}  // namespace
