// The window backend's pure parts: host keys to scan codes (checked against what the
// machine's keyboard makes of them) and the letterbox arithmetic of the mouse.
#include <SDL_keyboard.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/machine/console.h"
#include "platform/machine/host.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/view.h"

namespace {

std::vector<int> Bytes(SDL_Scancode key, bool down) {
  uint8_t bytes[2] = {0, 0};
  const int count = PcScanBytes(key, down, bytes);
  return std::vector<int>(bytes, bytes + count);
}

TEST(SdlKeymap, MakeAndReleaseCodes) {
  struct Case {
    SDL_Scancode key;
    std::vector<int> make, release;
  } cases[] = {
      {SDL_SCANCODE_A, {0x1E}, {0x9E}},
      {SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
      {SDL_SCANCODE_F12, {0x58}, {0xD8}},
      {SDL_SCANCODE_LCTRL, {0x1D}, {0x9D}},
      {SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
      {SDL_SCANCODE_RALT, {0xE0, 0x38}, {0xE0, 0xB8}},
      {SDL_SCANCODE_KP_7, {0x47}, {0xC7}},
      {SDL_SCANCODE_HOME, {0xE0, 0x47}, {0xE0, 0xC7}},
      {SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
      {SDL_SCANCODE_DELETE, {0xE0, 0x53}, {0xE0, 0xD3}},
      {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
      {SDL_SCANCODE_KP_DIVIDE, {0xE0, 0x35}, {0xE0, 0xB5}},
      {SDL_SCANCODE_F13, {}, {}},  // no such key on a PC keyboard
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(c.key, true), c.make) << SDL_GetScancodeName(c.key);
    EXPECT_EQ(Bytes(c.key, false), c.release) << SDL_GetScancodeName(c.key);
  }
}

// Typing on the host keyboard must give the console the characters on the keys.
TEST(SdlKeymap, ConsoleReceivesTheKeysCharacters) {
  struct Case {
    std::vector<SDL_Scancode> keys;  // pressed and released in turn
    std::string text;
  } cases[] = {
      {{SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_Z, SDL_SCANCODE_M}, "qwzm"},
      {{SDL_SCANCODE_1, SDL_SCANCODE_9, SDL_SCANCODE_0}, "190"},
      {{SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE,
        SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH, SDL_SCANCODE_BACKSLASH,
        SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_GRAVE,
        SDL_SCANCODE_SPACE},
       "-=;',./\\[]` "},
      {{SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_ESCAPE}, "\r\b\x1b"},
      {{SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_DIVIDE}, "\r/"},
      {{SDL_SCANCODE_UP, SDL_SCANCODE_HOME, SDL_SCANCODE_RCTRL, SDL_SCANCODE_F1}, ""},
  };
  for (const Case& c : cases) {
    MachineReset(MachineSettings{});
    for (SDL_Scancode key : c.keys) {
      for (bool down : {true, false}) {
        uint8_t bytes[2];
        const int count = PcScanBytes(key, down, bytes);
        for (int i = 0; i < count; ++i) FeedKeyboardByte(bytes[i]);
      }
    }
    std::string typed;
    for (int pass = 0; pass < 100; ++pass) {
      while (ConsoleKeyAvailable()) typed += static_cast<char>(ConsoleReadKey());
    }
    EXPECT_EQ(typed, c.text);
  }
}

TEST(SdlView, WholeScaleFitsTheDesktop) {
  EXPECT_EQ(WholeScale(1024, 768), 1);
  EXPECT_EQ(WholeScale(1280, 960), 2);
  EXPECT_EQ(WholeScale(1279, 1200), 1);
  EXPECT_EQ(WholeScale(1920, 1080), 2);
  EXPECT_EQ(WholeScale(2560, 1440), 3);
  EXPECT_EQ(WholeScale(320, 200), 1);  // smaller than the screen: still 1
}

TEST(SdlView, FitScreenKeepsTheAspectCentred) {
  struct Case {
    int w, h;
    ViewRect view;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {640, 960, {0, 240, 640, 480}},      // bars above and below
      {0, 0, {0, 0, 1, 1}},                // a window of no size still divides safely
  };
  for (const Case& c : cases) {
    const ViewRect v = FitScreen(c.w, c.h);
    EXPECT_EQ(v.x, c.view.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.view.y) << c.w << "x" << c.h;
    EXPECT_EQ(v.w, c.view.w) << c.w << "x" << c.h;
    EXPECT_EQ(v.h, c.view.h) << c.w << "x" << c.h;
  }
}

TEST(SdlView, WindowPositionsMapToScreenPixels) {
  const ViewRect wide = FitScreen(1920, 1080);  // 2.25 x, bars of 240 at the sides
  struct Case {
    ViewRect view;
    int wx, wy, x, y;
  } cases[] = {
      {FitScreen(1280, 960), 0, 0, 0, 0},
      {FitScreen(1280, 960), 1, 1, 0, 0},
      {FitScreen(1280, 960), 2, 3, 1, 1},
      {FitScreen(1280, 960), 1279, 959, 639, 479},
      {wide, 240, 0, 0, 0},
      {wide, 240 + 1439, 1079, 639, 479},
      {wide, 240 + 225, 540, 100, 240},
      {wide, 10, 500, 0, 222},       // on the left bar: clamped to column 0
      {wide, 1900, 2000, 639, 479},  // beyond the picture: clamped
      {wide, -50, -50, 0, 0},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    WindowToScreen(c.view, c.wx, c.wy, &x, &y);
    EXPECT_EQ(x, c.x) << "window " << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << "window " << c.wx << "," << c.wy;
  }
}

// High-DPI: a window of points drawn as twice (or 1.5 times) as many pixels. Every point
// lands on the screen pixel the picture shows at that place of the output, so the
// borders the panel's buttons share are hit exactly where they are drawn.
TEST(SdlView, HighDpiPointsLandOnThePixelDrawnThere) {
  struct Case {
    int ww, wh, ow, oh;
  } cases[] = {
      {640, 480, 1280, 960}, {700, 480, 1400, 960}, {800, 600, 1200, 900}, {701, 481, 1402, 962}};
  for (const Case& c : cases) {
    const ViewRect drawn = FitScreen(c.ow, c.oh);
    for (int wx = 0; wx < c.ww; wx += 3) {
      const int wy = wx * c.wh / c.ww;
      int x = -1, y = -1;
      PointToScreen(c.ww, c.wh, c.ow, c.oh, wx, wy, &x, &y);
      const int px = wx * c.ow / c.ww, py = wy * c.oh / c.wh;
      int want_x = -1, want_y = -1;
      WindowToScreen(drawn, px, py, &want_x, &want_y);
      ASSERT_EQ(x, want_x) << c.ww << "x" << c.wh << " point " << wx;
      ASSERT_EQ(y, want_y) << c.ww << "x" << c.wh << " point " << wx;
    }
  }
  int x = -1, y = -1;
  PointToScreen(640, 480, 1280, 960, 270, 320, &x, &y);  // the corner of the button column
  EXPECT_EQ(x, 270);
  EXPECT_EQ(y, 320);
}

}  // namespace
