// The entry's cursor blinks at the speed of presentation: with the video bandwidth of a
// display card of the design's time the cycle of 40 passes takes 0.4 to 1 s; headless
// without the setting it runs as fast as the program's work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/editor/session.h"

namespace {

constexpr int kFrames = 150;

// Frames (from the start of the shots) in which the start-up prompt's cursor block turns
// on; the block is 8x16 at (244, 28).
std::vector<int> BlinkStarts(const std::string& bandwidth) {
  Session s("pacing");
  for (int i = 0; i < kFrames; i++) s.Line("shot p" + std::to_string(i) + ".raw").Line("wait 1");
  s.Run(bandwidth);
  EXPECT_EQ(s.status, 3) << s.err;  // still at the prompt when the script ends
  std::vector<int> starts;
  bool was_on = true;
  for (int i = 0; i < kFrames; i++) {
    const int ink = s.ReadShot("p" + std::to_string(i) + ".raw").Ink(244, 28, 251, 43);
    EXPECT_TRUE(ink == 0 || ink == 128) << "frame " << i << ": " << ink;
    if (ink == 128 && !was_on) starts.push_back(i);
    was_on = ink == 128;
  }
  return starts;
}

struct PacingCase {
  const char* bandwidth;       // the setting, empty for headless's default (unlimited)
  int min_frames, max_frames;  // the blink cycle in frames of 1/60 s
};

TEST(Pacing, BlinkCycleFollowsTheVideoBandwidth) {
  const PacingCase cases[] = {
      {"", 1, 12},
      {"TARNEK_VIDEO_BANDWIDTH=0", 1, 12},
      {"TARNEK_VIDEO_BANDWIDTH=20000000", 24, 60},  // 0.4 to 1 s
  };
  for (const PacingCase& c : cases) {
    SCOPED_TRACE(c.bandwidth);
    const std::vector<int> starts = BlinkStarts(c.bandwidth);
    ASSERT_GE(starts.size(), 2u);
    for (size_t i = 1; i < starts.size(); i++) {
      EXPECT_GE(starts[i] - starts[i - 1], c.min_frames);
      EXPECT_LE(starts[i] - starts[i - 1], c.max_frames);
    }
  }
}

TEST(Pacing, BadBandwidthSettingEndsBeforeTheProgramRuns) {
  for (const char* value : {"fast", "-5", "12x", "99999999999"}) {
    Session s("pacing-bad");
    s.Run(std::string("TARNEK_VIDEO_BANDWIDTH=") + value);
    EXPECT_EQ(s.status, 2) << value;
    EXPECT_NE(s.err.find("TARNEK_VIDEO_BANDWIDTH"), std::string::npos) << value;
  }
}

}  // namespace
