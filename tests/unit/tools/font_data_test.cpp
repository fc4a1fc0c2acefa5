// The generated fonts against GNU Unifont: every Hangul syllable drawn by the library from
// HFONT.FNT is compared with Unifont's own glyph, and the Latin glyphs are Unifont's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/draw.h"
#include "lib/font.h"
#include "lib/johab.h"

using tov::H_FONT1, tov::H_FONT2, tov::H_FONT3;

namespace {

constexpr const char* kUnifont = "/usr/share/unifont/unifont.hex";
constexpr int kSyllables = 11172;

// Unifont glyphs by code point, as rows of 16 (or 8) bits, MSB leftmost.
struct Unifont {
  uint16_t syllable[kSyllables][16] = {};
  uint8_t latin[128][16] = {};
  bool loaded = false;
};

int Hex(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

void LoadUnifont(Unifont& u) {
  FILE* f = std::fopen(kUnifont, "r");
  if (!f) return;
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    unsigned cp = 0;
    char hex[80] = {};
    if (std::sscanf(line, "%X:%79s", &cp, hex) != 2) continue;
    const size_t digits = std::strlen(hex);
    if (cp >= 0xAC00 && cp <= 0xD7A3 && digits == 64)
      for (int r = 0; r < 16; r++) {
        uint16_t row = 0;
        for (int k = 0; k < 4; k++) row = uint16_t(row << 4 | Hex(hex[4 * r + k]));
        u.syllable[cp - 0xAC00][r] = row;
      }
    else if (cp < 128 && digits == 32)
      for (int r = 0; r < 16; r++)
        u.latin[cp][r] = uint8_t(Hex(hex[2 * r]) << 4 | Hex(hex[2 * r + 1]));
  }
  std::fclose(f);
  u.loaded = true;
}

class FontData : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    unifont = new Unifont;
    LoadUnifont(*unifont);
    const std::string dir = TARNEK_DATA_DIR;
    font_read = ReadFont((dir + "/HFONT.FNT").c_str(), (dir + "/EFONT.FNT").c_str());
  }
  static void TearDownTestSuite() { delete unifont; }
  void SetUp() override {
    ASSERT_TRUE(unifont->loaded) << kUnifont;
    ASSERT_EQ(font_read, 0) << "the default fonts in " << TARNEK_DATA_DIR;
    page.assign(PAGE_SIZE, 0);
  }
  // Draws text at (0, 0) of a clear page in colour 7 and returns row r of the cell, width
  // bits from the left, MSB leftmost.
  uint16_t Row(int r, int width) const {
    uint16_t bits = 0;
    for (int c = 0; c < width; c++) bits = uint16_t(bits << 1 | (page[r * PAGE_WIDTH + c] == 7));
    return bits;
  }
  void Draw(const char* text) {
    std::fill(page.begin(), page.begin() + 16 * PAGE_WIDTH, 0);
    Hputs(0, 0, text, 7, 0, page.data());
  }

  static Unifont* unifont;
  static int font_read;  // what ReadFont returned for the default fonts
  std::vector<uint8_t> page;
};
Unifont* FontData::unifont = nullptr;
int FontData::font_read = -1;

TEST_F(FontData, SyllablesComposeLikeUnifont) {
  int exact = 0, exact_no_final = 0;
  for (int s = 0; s < kSyllables; s++) {
    const uint16_t code = johab::SyllableCode(0xAC00 + s);
    const char text[3] = {char(code >> 8), char(code & 0xFF), 0};
    Draw(text);
    bool same = true;
    for (int r = 0; r < 16 && same; r++) same = Row(r, 16) == unifont->syllable[s][r];
    exact += same;
    if (s % 28 == 0) {
      exact_no_final += same;
      EXPECT_TRUE(same) << "syllable U+" << std::hex << 0xAC00 + s << " has no final";
    }
  }
  EXPECT_EQ(exact_no_final, 399);
  EXPECT_GE(exact, 8700);
  std::printf("syllables exact: %d of %d\n", exact, kSyllables);
}

TEST_F(FontData, LatinGlyphsAreUnifonts) {
  for (const char* text : {"A", "g", "~", "0"}) {
    Draw(text);
    for (int r = 0; r < 16; r++)
      EXPECT_EQ(Row(r, 8), unifont->latin[uint8_t(text[0])][r]) << text << " row " << r;
  }
}

TEST_F(FontData, EmptyJamoSlotsStayEmpty) {
  for (int v = 0; v < 8; v++)
    for (uint8_t b : H_FONT1[v][0]) EXPECT_EQ(b, 0);
  for (int v = 0; v < 4; v++) {
    for (uint8_t b : H_FONT2[v][0]) EXPECT_EQ(b, 0);
    for (uint8_t b : H_FONT3[v][0]) EXPECT_EQ(b, 0);
  }
}

}  // namespace
