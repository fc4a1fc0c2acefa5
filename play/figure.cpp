// The built-in walker, drawn as text: K outline (132, black in STAND.PAL), R body (244,
// red), F face (252, peach), Y hair (254, yellow), - transparent (255).
#include <array>

#include "play/play.h"

namespace {

// A row is 16 pixels plus the string's terminator, and MakeFigure checks both ends of that while
// the picture is built.
constexpr const char* kFigure[16] = {
    "-----KKKKKK-----", "----KYYYYYYK----", "----KYFFFFYK----", "----KFKFFKFK----",
    "----KFFFFFFK----", "-----KFFFFK-----", "---KKRRRRRRKK---", "--KRRRRRRRRRRK--",
    "--KRKRRRRRRKRK--", "--KFKRRRRRRKFK--", "---K-RRRRRR-K---", "-----RRKKRR-----",
    "----KRRK-KRRK---", "----KRRK-KRRK---", "----KKKK-KKKK---", "----------------",
};

constexpr uint8_t PixelOf(char c) {
  switch (c) {
    case 'K': return 132;
    case 'R': return 244;
    case 'F': return 252;
    case 'Y': return 254;
    case '-': return 255;
  }
  // Reached only by a letter outside the five above; a throw met in constant evaluation stops the
  // build.
  throw "unknown pixel in the walker's picture";
}

constexpr std::array<uint8_t, 256> MakeFigure() {
  std::array<uint8_t, 256> image{};
  for (int r = 0; r < 16; r++) {
    for (int c = 0; c < 16; c++) {
      // Tested before the pixel is converted, so a short row is reported as such and nothing past
      // its terminator is read.
      if (kFigure[r][c] == 0) throw "walker row shorter than 16 pixels";
      image[r * 16 + c] = PixelOf(kFigure[r][c]);
    }
    if (kFigure[r][16] != 0) throw "walker row longer than 16 pixels";
  }
  return image;
}

// Being constexpr, this forces MakeFigure to run in the compiler, so a bad picture cannot reach a
// running program.
constexpr std::array<uint8_t, 256> kWalker = MakeFigure();

}  // namespace

// A plain array cannot be initialised from a std::array, so the macros spell out all 256 elements;
// C64(64), for instance, lists 64 to 127.
const uint8_t PLAY_WALKER[256] = {
#define C4(i) kWalker[i], kWalker[i + 1], kWalker[i + 2], kWalker[i + 3]
#define C16(i) C4(i), C4(i + 4), C4(i + 8), C4(i + 12)
#define C64(i) C16(i), C16(i + 16), C16(i + 32), C16(i + 48)
    C64(0), C64(64), C64(128), C64(192)
#undef C64
#undef C16
#undef C4
};
