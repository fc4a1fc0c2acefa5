// The host additions of the machine: the short-click latch of the mouse driver, the keys
// typed before a press dropped on request, and the host's requests.
#include <gtest/gtest.h>

#include "machine_fixture.h"
#include "platform/machine/backend.h"
#include "platform/machine/console.h"
#include "platform/machine/hostlink.h"

namespace {

class AdditionsTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineSettings s;
    s.click_latch = true;
    s.drop_typeahead = true;
    Reset(s);
  }
  static uint16_t Buttons() { return Call(0x33, 3).w.bx; }
  // The buttons a program polling once a frame sees, for `frames` frames.
  static std::string Seen(int frames) {
    std::string seen;
    for (int f = 0; f < frames; f++) {
      seen += char('0' + Buttons());
      MachineSetVirtualTime((MachineFrameCount() + 1) * kFrameUnits);
    }
    return seen;
  }
};

TEST_F(AdditionsTest, PressAndReleaseBetweenTwoPollsAreBothSeen) {
  Seen(3);
  FeedMouseButton(0, true);
  FeedMouseButton(0, false);
  EXPECT_EQ(Seen(5), "11100");  // two frames and three reads
}

// A pass that reads the position and then each button, with its polls coming late (a
// loaded machine: three frames between them): every button test sees the click, the
// left one's and the right one's.
TEST_F(AdditionsTest, AClickReachesTheButtonTestsOfAPassWhosePollsComeLate) {
  Seen(3);
  std::string seen;
  for (int button = 0; button < 2; button++) {
    FeedMouseButton(button, true);
    FeedMouseButton(button, false);
    for (int read = 0; read < 3; read++) {
      seen += char('0' + Buttons());
      MachineSetVirtualTime(MachineNow() + 3 * kFrameUnits);
    }
    seen += ' ' + Seen(3) + ' ';  // the release, then passes with nothing new
  }
  EXPECT_EQ(seen, "111 000 222 000 ");
}

TEST_F(AdditionsTest, DoubleClickStaysTwoClicksAndBothButtonsKeepTheirOrder) {
  Seen(3);
  for (int k = 0; k < 2; k++) FeedMouseButton(0, true), FeedMouseButton(0, false);
  FeedMouseButton(1, true);
  FeedMouseButton(0, true);
  FeedMouseButton(1, false);
  FeedMouseButton(0, false);
  EXPECT_EQ(Seen(24), "111000111000222333111000");
}

TEST_F(AdditionsTest, WithoutTheLatchAShortClickIsMissed) {
  Reset(MachineSettings{});
  Seen(3);
  FeedMouseButton(0, true);
  FeedMouseButton(0, false);
  EXPECT_EQ(Seen(3), "000");
}

TEST_F(AdditionsTest, AFullQueueKeepsTheLastState) {
  Seen(3);
  for (int k = 0; k < 100; k++) FeedMouseButton(0, k % 2 == 0);
  FeedMouseButton(1, true);
  const std::string seen = Seen(200);
  EXPECT_EQ(seen.back(), '2');
}

TEST_F(AdditionsTest, KeysTypedBeforeThePressAreDropped) {
  Seen(3);
  FeedConsoleKey('a');
  FeedKeyboardByte(0x30);  // b
  FeedKeyboardByte(0xB0);
  Seen(1);
  FeedMouseButton(0, true);
  ASSERT_EQ(Seen(1), "1");  // the press is seen
  FeedConsoleKey('c');
  ConsoleDropKeysBeforePress();
  ASSERT_TRUE(ConsoleKeyAvailable());
  EXPECT_EQ(ConsoleReadKey(), 'c');
  EXPECT_FALSE(ConsoleKeyAvailable());
}

TEST_F(AdditionsTest, HostRequestsComeInOrder) {
  EXPECT_EQ(HostTakeRequest(), HostRequest::None);
  HostPostRequest(HostRequest::Undo);
  HostPostRequest(HostRequest::Redo);
  EXPECT_EQ(HostTakeRequest(), HostRequest::Undo);
  EXPECT_EQ(HostTakeRequest(), HostRequest::Redo);
  EXPECT_EQ(HostTakeRequest(), HostRequest::None);
}

}  // namespace
