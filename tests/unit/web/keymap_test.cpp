// The page's key table (KeyboardEvent.code to PC scan codes) against the window's: the
// same PC key for the same key of the keyboard, make and release, in every group of
// keys; and codes a PC keyboard lacks make nothing.
#include "platform/sdl/keymap.h"
#include <gtest/gtest.h>
#include <vector>
#include "platform/web/keymap.h"

namespace {

// Compares two key tables byte for byte on the same physical keys. Web and Window wrap the two
// lookups in one shape, a two-byte buffer cut to the returned count, so the tests can compare
// plain vectors. One test walks pairs of names for the same key, and the other expects empty
// vectors for codes without a PC key.
std::vector<int> Web(const char* code, bool down) {
  uint8_t bytes[2] = {0, 0};
  const int count = WebScanBytes(code, down, bytes);
  // The count is the length: 0 gives an empty vector, and bytes that were not written never enter
  // a comparison. It must stay within 0 to 2, the size of the buffer.
  return std::vector<int>(bytes, bytes + count);
}

std::vector<int> Window(SDL_Scancode key, bool down) {
  uint8_t bytes[2] = {0, 0};
  const int count = PcScanBytes(key, down, bytes);
  return std::vector<int>(bytes, bytes + count);
}

TEST(WebKeymap, SameScanCodesAsTheWindow) {
  const struct {
    const char* code;
    SDL_Scancode key;
  } cases[] = {
      {"KeyA", SDL_SCANCODE_A},
      {"KeyZ", SDL_SCANCODE_Z},
      {"Digit1", SDL_SCANCODE_1},
      {"Digit0", SDL_SCANCODE_0},
      {"Minus", SDL_SCANCODE_MINUS},
      {"Backquote", SDL_SCANCODE_GRAVE},
      {"Backslash", SDL_SCANCODE_BACKSLASH},
      {"Period", SDL_SCANCODE_PERIOD},
      {"Enter", SDL_SCANCODE_RETURN},
      {"Backspace", SDL_SCANCODE_BACKSPACE},
      {"Escape", SDL_SCANCODE_ESCAPE},
      {"Space", SDL_SCANCODE_SPACE},
      {"ShiftLeft", SDL_SCANCODE_LSHIFT},
      {"ShiftRight", SDL_SCANCODE_RSHIFT},
      {"ControlLeft", SDL_SCANCODE_LCTRL},
      {"ControlRight", SDL_SCANCODE_RCTRL},
      {"AltRight", SDL_SCANCODE_RALT},
      {"F1", SDL_SCANCODE_F1},
      {"F12", SDL_SCANCODE_F12},
      {"Numpad7", SDL_SCANCODE_KP_7},
      {"NumpadEnter", SDL_SCANCODE_KP_ENTER},
      {"NumpadDivide", SDL_SCANCODE_KP_DIVIDE},
      {"ArrowUp", SDL_SCANCODE_UP},
      {"Home", SDL_SCANCODE_HOME},
      {"Delete", SDL_SCANCODE_DELETE},
      {"IntlBackslash", SDL_SCANCODE_NONUSBACKSLASH},
  };
  for (const auto& c : cases) {
    // Without this check a key missing from both tables would pass, as two empty vectors are
    // equal.
    EXPECT_FALSE(Web(c.code, true).empty()) << c.code;
    EXPECT_EQ(Web(c.code, true), Window(c.key, true)) << c.code;
    EXPECT_EQ(Web(c.code, false), Window(c.key, false)) << c.code;
  }
}

TEST(WebKeymap, KeysAPcLacksMakeNothing) {
  // "keya" differs from "KeyA" in case alone, so the lookup has to be case-sensitive.
  for (const char* code : {"F13", "AudioVolumeUp", "Lang1", "", "keya"}) {
    EXPECT_TRUE(Web(code, true).empty()) << code;
    EXPECT_TRUE(Web(code, false).empty()) << code;
  }
}

}  // namespace
