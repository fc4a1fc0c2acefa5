// A press and its release in the same poll (a trackpad tap): headless sees nothing, as
// the original would, unless TARNEK_LATCH=1 asks for the short-click rule; then every
// tap on X++ counts, and a double tap two.
#include <gtest/gtest.h>

#include "session.h"

namespace {

TEST(ShortClicks, TapsOnGrowCountOnlyWithTheLatch) {
  struct Case {
    const char* settings;
    int width;
  } cases[] = {
      {"", 40}, {"TARNEK_CLASSIC=0 TARNEK_LATCH=1", 47}, {"TARNEK_LATCH=1 TARNEK_CLASSIC=1", 40}};
  for (const Case& c : cases) {
    Session s("taps");
    s.StartWith().Line("move 195 440").Line("wait 1");
    for (int k = 0; k < 5; k++) s.Line("down left").Line("up left").Line("wait 8");
    s.Line("down left")
        .Line("up left")
        .Line("down left")
        .Line("up left")
        .Line("wait 12");  // a double tap
    s.Click("left", 300, 345).Line("type OUT.MAP\\r").Line("wait 2");
    s.Exit();
    ASSERT_EQ(s.Run(c.settings), 0) << c.settings << ": " << s.err;
    EXPECT_EQ(s.File("OUT.MAP"), NewMap(c.width, 30).bytes) << c.settings;
  }
}

}  // namespace
