// The map model and the editor state: every global with its initial value, the tool
// names and the arrow cursor.
#include "editor/state.h"

#include <array>

#include "lib/johab.h"

_MAP Map[MAP_SIZE][MAP_SIZE];
_MAPHEADER MapHeader;
_TILEHEADER TileHeader;
uint8_t* TileImage[TILE_COUNT];
uint8_t* BackPage;
uint8_t* TempPage;
uint8_t Palette[768];

int16_t WorkX, WorkY;
uint8_t PPMPPM;
uint8_t MouseTile[2];
uint8_t DrawMode;
uint8_t WorkSurFace;
uint8_t LINEOK;
uint8_t ExitCode = 1;

const char* const DrawModex[7] = {"점"_jh,       "선"_jh,       "사각"_jh,  "채운사각"_jh,
                                  "타일추출"_jh, "속성부여"_jh, "이벤트"_jh};

namespace {

// The arrow as a picture: O outline (colour 254), B body (colour 0), - transparent (255).
constexpr const char* kArrow[16] = {
    "-OOOOOOOOOOOOO--", "OBBBBBBBBBBBO---", "OBBBOOOOOOOO----", "OBBBBO----------",
    "OBOBBBO---------", "OBOOBBBO--------", "OBO-OBBBO-------", "OBO--OBBBO------",
    "OBO---OBBBO-----", "OBO----OBBBO----", "OO------OBBBO---", "O--------OBO----",
    "----------O-----", "----------------", "----------------", "----------------",
};

constexpr uint8_t PixelOf(char c) {
  if (c == 'O') return 254;
  if (c == 'B') return 0;
  if (c == '-') return 255;
  throw "unknown pixel in the cursor picture";
}

constexpr std::array<uint8_t, 256> MakeCursor(const char* const (&rows)[16]) {
  std::array<uint8_t, 256> image{};
  for (int r = 0; r < 16; r++) {
    for (int c = 0; c < 16; c++) {
      if (rows[r][c] == 0) throw "cursor row shorter than 16 pixels";
      image[r * 16 + c] = PixelOf(rows[r][c]);
    }
    if (rows[r][16] != 0) throw "cursor row longer than 16 pixels";
  }
  return image;
}

constexpr std::array<uint8_t, 256> kNormal = MakeCursor(kArrow);

}  // namespace

// Spread the converted picture into the shared array, four bytes at a time.
#define C4(i) kNormal[i], kNormal[i + 1], kNormal[i + 2], kNormal[i + 3]
#define C16(i) C4(i), C4(i + 4), C4(i + 8), C4(i + 12)
#define C64(i) C16(i), C16(i + 16), C16(i + 32), C16(i + 48)
const uint8_t Normal[256] = {C64(0), C64(64), C64(128), C64(192)};
#undef C64
#undef C16
#undef C4
