// The window's framebuffer drawn from the shadow copy: at every size, each window pixel
// inside the picture shows the screen pixel the mouse mapping puts under it, the bars are
// black, and redrawing a few rows touches only the window rows that show them.
#include "platform/sdl/framebuffer.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "platform/machine/host.h"
#include "platform/sdl/view.h"

namespace {

class Framebuffer : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no offscreen SDL video";
    for (int i = 0; i < 256; i++)
      argb_[i] = 0xFF000000u | uint32_t(i) << 16 | uint32_t(255 - i) << 8 | 7u;
  }
  void TearDown() override {
    FramebufferClose();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }
  bool Open(int w, int h) {
    window_ = SDL_CreateWindow("test", 0, 0, w, h, 0);
    return window_ && FramebufferOpen(window_);
  }
  // The colour at window pixel (x, y), as ARGB8888 with alpha set.
  uint32_t At(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], surface->format, &r, &g, &b);
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  }
  // The colour the picture should show at (x, y): what the mouse mapping points at.
  uint32_t Expected(const std::vector<uint8_t>& screen, const ViewRect& view, int x, int y) {
    if (x < view.x || y < view.y || x >= view.x + view.w || y >= view.y + view.h)
      return 0xFF000000u;
    int sx = 0, sy = 0;
    WindowToScreen(view, x, y, &sx, &sy);
    return argb_[screen[sy * kScreenWidth + sx]];
  }
  SDL_Window* window_ = nullptr;
  uint32_t argb_[256];
};

std::vector<uint8_t> Pattern(int seed) {
  std::vector<uint8_t> screen(kScreenBytes);
  for (int i = 0; i < kScreenBytes; i++) screen[i] = uint8_t((i * 7 + i / 640 * 13 + seed) % 256);
  return screen;
}

TEST_F(Framebuffer, EveryPixelShowsWhatTheMouseMappingPutsUnderIt) {
  const struct {
    int w, h;
  } sizes[] = {{640, 480}, {1280, 960}, {1000, 700}, {700, 1000}, {300, 220}};
  for (const auto& size : sizes) {
    ASSERT_TRUE(Open(size.w, size.h)) << SDL_GetError();
    const std::vector<uint8_t> screen = Pattern(0);
    FramebufferClear();
    FramebufferDrawRows(screen.data(), argb_, 0, kScreenHeight);
    FramebufferShow();
    int w = 0, h = 0;
    FramebufferSize(&w, &h);
    ASSERT_EQ(w, size.w);
    const ViewRect view = FitScreen(w, h);
    int wrong = 0;
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) wrong += At(x, y) != Expected(screen, view, x, y);
    EXPECT_EQ(wrong, 0) << size.w << "x" << size.h;
    FramebufferClose();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

TEST_F(Framebuffer, ARedrawOfSomeRowsTouchesOnlyTheRowsShowingThem) {
  ASSERT_TRUE(Open(1000, 700)) << SDL_GetError();
  const std::vector<uint8_t> before = Pattern(0), after = Pattern(99);
  FramebufferClear();
  FramebufferDrawRows(before.data(), argb_, 0, kScreenHeight);
  FramebufferShow();
  FramebufferDrawRows(after.data(), argb_, 100, 110);
  FramebufferShow();
  const ViewRect view = FitScreen(1000, 700);
  int wrong = 0;
  for (int y = 0; y < 700; y++) {
    for (int x = 0; x < 1000; x++) {
      int sx = 0, sy = 0;
      WindowToScreen(view, x, y, &sx, &sy);
      const bool redrawn = y >= view.y && y < view.y + view.h && sy >= 100 && sy < 110;
      wrong += At(x, y) != Expected(redrawn ? after : before, view, x, y);
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
