// The window's look at video memory when a program rewrites an unchanged screen every
// frame: every few frames only, until input arrives or a change is found; a change made
// during a still spell still shows within those few frames.
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <thread>
#include "platform/machine/bios.h"
#include "platform/machine/host.h"
#include "platform/present/present.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/window.h"

namespace {

class StillScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    MachineReset(MachineSettings{});
    if (!SdlStart(false)) GTEST_SKIP() << "no offscreen SDL video";
  }
  void TearDown() override {
    WindowClose();
    SDL_Quit();
    MachineReset(MachineSettings{});
    unsetenv("SDL_VIDEODRIVER");
  }
};

// The program's pass: the first row of the screen written through the window.
void Rewrite(uint8_t colour) {
  std::memset(LinearAddress(0xA0000), colour, 640);
  VideoWindowWritten(640);
}

// Lets the next frame start come and the window's refresh of it run.
void NextFrame() {
  const uint64_t frame = MachineFrameCount();
  while (MachineFrameCount() == frame) std::this_thread::sleep_for(std::chrono::microseconds(200));
  WindowRefreshIfDue();
}

TEST_F(StillScreen, LooksEveryFewFramesUntilInputOrAChange) {
  int skipped = 0;                // frame starts at which the window would not look
  for (int i = 0; i < 12; i++) {  // rewritten unchanged: a still spell
    Rewrite(7);
    NextFrame();
    Rewrite(7);
    skipped += !WindowRefreshWanted();
  }
  EXPECT_GT(skipped, 0) << "a still screen looked at every frame";
  WindowNoteInput();
  EXPECT_TRUE(WindowRefreshWanted()) << "input did not bring every frame back";

  for (int i = 0; i < 8; i++) {
    Rewrite(7);
    NextFrame();
  }
  Rewrite(9);  // a real change during the spell
  for (int i = 0; i < 4; i++) NextFrame();
  EXPECT_FALSE(PresentTake()) << "the change was not shown within four frames";
  Rewrite(9);
  EXPECT_TRUE(WindowRefreshWanted()) << "after a change, every frame again";
}

}  // namespace
