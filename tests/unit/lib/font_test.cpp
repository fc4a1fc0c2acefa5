// Hangul composition, Latin cells, the outline and shade flags, and clipping, drawn with
// synthetic fonts whose glyphs tell which slot they came from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "guarded_page.h"
#include "lib/font.h"
#include "lib/johab.h"

using tov::E_FONT, tov::H_FONT1, tov::H_FONT2, tov::H_FONT3;

namespace {

// Each jamo table inks its own band of rows: initials rows 0-4, medials rows 5-10,
// finals rows 11-15. In its band a glyph shows its index (first byte) and its variant
// (one bit of the second byte), so a composed cell names the slots it was built from.
constexpr int kInitialByte = 0, kMedialByte = 10, kFinalByte = 22;

void FillSlotFonts() {
  for (int v = 0; v < 8; v++) {
    for (int k = 0; k < 20; k++) {
      H_FONT1[v][k][kInitialByte] = static_cast<uint8_t>(k);
      H_FONT1[v][k][kInitialByte + 1] = static_cast<uint8_t>(1 << v);
    }
  }
  for (int v = 0; v < 4; v++) {
    for (int k = 0; k < 22; k++) {
      H_FONT2[v][k][kMedialByte] = static_cast<uint8_t>(k);
      H_FONT2[v][k][kMedialByte + 1] = static_cast<uint8_t>(1 << v);
    }
    for (int k = 0; k < 28; k++) {
      H_FONT3[v][k][kFinalByte] = static_cast<uint8_t>(k);
      H_FONT3[v][k][kFinalByte + 1] = static_cast<uint8_t>(1 << v);
    }
  }
}

class Font : public ::testing::Test {
 protected:
  GuardedPage g;
  uint8_t* page = g.page;
  void SetUp() override {
    std::memset(H_FONT1, 0, sizeof H_FONT1);
    std::memset(H_FONT2, 0, sizeof H_FONT2);
    std::memset(H_FONT3, 0, sizeof H_FONT3);
    std::memset(E_FONT, 0, sizeof E_FONT);
  }
  void TearDown() override { EXPECT_TRUE(g.GuardIntact()) << "a write outside the Page"; }
  // The 16x16 cell at (x, y) read back as a 32-byte glyph image (ink = not background).
  void ReadCell(int x, int y, uint8_t* image, uint8_t background = 0) const {
    std::memset(image, 0, 32);
    for (int r = 0; r < 16; r++) {
      for (int c = 0; c < 16; c++) {
        if (g.At(x + c, y + r) != background) image[2 * r + c / 8] |= 0x80 >> (c % 8);
      }
    }
  }
};

struct Slot {
  int index, variant;  // index 0: no glyph from this table
};

struct ComposeCase {
  const char* name;
  uint8_t b1, b2;
  Slot initial, medial, final;
};

class Compose : public Font, public ::testing::WithParamInterface<ComposeCase> {};

void ExpectSlot(const uint8_t* cell, int at, Slot slot, const char* what) {
  EXPECT_EQ(cell[at], slot.index) << what << " index";
  EXPECT_EQ(cell[at + 1], slot.index ? 1 << slot.variant : 0) << what << " variant";
}

TEST_P(Compose, OrsTheGlyphsOfTheNamedVariants) {
  FillSlotFonts();
  const ComposeCase& c = GetParam();
  const char text[3] = {static_cast<char>(c.b1), static_cast<char>(c.b2), 0};
  Hputs(16, 32, text, 1, 0, page);
  uint8_t cell[32];
  ReadCell(16, 32, cell);
  ExpectSlot(cell, kInitialByte, c.initial, "initial");
  ExpectSlot(cell, kMedialByte, c.medial, "medial");
  ExpectSlot(cell, kFinalByte, c.final, "final");
  for (const Pixel& p : g.Changed()) {
    EXPECT_TRUE(p.first >= 16 && p.first < 32 && p.second >= 32 && p.second < 48);
    EXPECT_EQ(g.At(p.first, p.second), 1);
  }
}

constexpr uint8_t Hi(uint16_t code) { return static_cast<uint8_t>(code >> 8); }
constexpr uint8_t Lo(uint16_t code) { return static_cast<uint8_t>(code); }
constexpr uint16_t Code(int i, int m, int f) {
  return static_cast<uint16_t>(0x8000 | i << 10 | m << 5 | f);
}

INSTANTIATE_TEST_SUITE_P(
    Font, Compose,
    ::testing::Values(
        ComposeCase{"Ga", 0x88, 0x61, {1, 0}, {1, 0}, {0, 0}},
        ComposeCase{"Gak", 0x88, 0x62, {1, 5}, {1, 2}, {1, 0}},
        ComposeCase{"Keu", Hi(Code(17, 27, 1)), Lo(Code(17, 27, 1)), {16, 1}, {19, 0}, {0, 0}},
        ComposeCase{"Ho", Hi(Code(20, 13, 1)), Lo(Code(20, 13, 1)), {19, 1}, {9, 1}, {0, 0}},
        ComposeCase{"Wae", Hi(Code(13, 15, 1)), Lo(Code(13, 15, 1)), {12, 3}, {11, 1}, {0, 0}},
        ComposeCase{"Gwon", Hi(Code(2, 21, 5)), Lo(Code(2, 21, 5)), {1, 7}, {15, 2}, {4, 1}},
        ComposeCase{"Bwelg", Hi(Code(9, 22, 10)), Lo(Code(9, 22, 10)), {8, 7}, {16, 3}, {9, 2}},
        // Initial fill value: medial and final only, the medial variant from column 0.
        ComposeCase{"InitialFill", Hi(Code(1, 3, 2)), Lo(Code(1, 3, 2)), {0, 0}, {1, 0}, {1, 0}},
        ComposeCase{"AllFill", Hi(Code(1, 2, 1)), Lo(Code(1, 2, 1)), {0, 0}, {0, 0}, {0, 0}}),
    [](const ::testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

TEST_F(Font, SyllablesFromTheJohabConversion) {
  FillSlotFonts();
  Hputs(0, 0, "가각"_jh, 1, 0, page);
  uint8_t cell[32];
  ReadCell(0, 0, cell);
  ExpectSlot(cell, kInitialByte, {1, 0}, "가 initial");
  ExpectSlot(cell, kFinalByte, {0, 0}, "가 final");
  ReadCell(16, 0, cell);
  ExpectSlot(cell, kInitialByte, {1, 5}, "각 initial");
  ExpectSlot(cell, kMedialByte, {1, 2}, "각 medial");
  ExpectSlot(cell, kFinalByte, {1, 0}, "각 final");
}

// Full ink for the glyph of 'A', the top row for '1', and a full 가 initial.
void FillBlockFonts() {
  std::memset(E_FONT[uint8_t('A')], 0xFF, 16);
  E_FONT[uint8_t('1')][0] = 0xFF;
  std::memset(H_FONT1[0][1], 0xFF, 32);
}

TEST_F(Font, CellsAreEightOrSixteenWide) {
  FillBlockFonts();
  Hputs(0, 0, "A1", 3, 0, page);
  PixelSet expected = Rectangle(0, 0, 7, 15);
  expected.merge(Rectangle(8, 0, 15, 0));
  EXPECT_EQ(g.Changed(), expected);

  ClearPage(0, page);
  Hputs(0, 100,
        "\x88\x61"
        "A",
        3, 0, page);
  expected = Rectangle(0, 100, 15, 115);
  expected.merge(Rectangle(16, 100, 23, 115));
  EXPECT_EQ(g.Changed(), expected);
  EXPECT_EQ(g.At(23, 115), 3);

  ClearPage(0, page);
  Hputs(0, 200,
        "\x84\x41"
        "A",
        3, 0, page);  // all three fields fill: a blank cell
  EXPECT_EQ(g.Changed(), Rectangle(16, 200, 23, 215));
}

TEST_F(Font, EmptyStringAndLeadByteAtTheEnd) {
  FillBlockFonts();
  Hputs(10, 10, "", 3, 3, page);
  EXPECT_TRUE(g.Changed().empty());
  // 0x88 with the NUL as its second byte is ㄱ alone; the byte after the NUL is not read.
  const char text[] = {'A', '\x88', 0, 'A', 0};
  Hputs(0, 0, text, 3, 0, page);
  PixelSet expected = Rectangle(0, 0, 7, 15);
  expected.merge(Rectangle(8, 0, 23, 15));
  EXPECT_EQ(g.Changed(), expected);
}

TEST_F(Font, OutlineOfALatinPixel) {
  E_FONT[uint8_t('x')][5] = 0x10;  // column 3, row 5
  E_FONT[uint8_t('y')][5] = 0x80;  // column 0
  E_FONT[uint8_t('y')][9] = 0x01;  // column 7
  ClearPage(9, page);
  Hputs(100, 50, "xy", 7, 1, page);
  EXPECT_EQ(g.At(103, 55), 7);
  const PixelSet outline_x = {{102, 55}, {104, 55}, {103, 54}, {103, 56}};
  PixelSet expected = outline_x;
  expected.insert({103, 55});
  expected.insert({108, 55});                                 // y's column-0 ink
  expected.merge(PixelSet{{109, 55}, {108, 54}, {108, 56}});  // nothing at column -1
  expected.insert({115, 59});                                 // y's column-7 ink
  expected.merge(PixelSet{{114, 59}, {115, 58}, {115, 60}});  // nothing at column 8
  EXPECT_EQ(g.Changed(9), expected);
  for (const Pixel& p : expected) {
    const bool ink = p == Pixel{103, 55} || p == Pixel{108, 55} || p == Pixel{115, 59};
    EXPECT_EQ(g.At(p.first, p.second), ink ? 7 : 0) << p.first << "," << p.second;
  }
}

TEST_F(Font, OutlineStaysInsideEachHalfOfAHangulCell) {
  H_FONT1[0][1][2 * 5] = 0x01;      // 가: column 7, row 5
  H_FONT2[0][1][2 * 9 + 1] = 0x80;  // column 8, row 9
  ClearPage(9, page);
  Hputs(200, 100, "가"_jh, 7, 1, page);
  const PixelSet expected = {{207, 105}, {206, 105}, {207, 104}, {207, 106},
                             {208, 109}, {209, 109}, {208, 108}, {208, 110}};
  EXPECT_EQ(g.Changed(9), expected);
  EXPECT_EQ(g.At(207, 105), 7);
  EXPECT_EQ(g.At(208, 109), 7);
  EXPECT_EQ(g.At(208, 105), 9) << "column 7's ink marks nothing in column 8";
  EXPECT_EQ(g.At(207, 109), 9) << "column 8's ink marks nothing in column 7";
}

TEST_F(Font, ShadeAddsTwoPerRowAndWraps) {
  for (int r = 0; r < 16; r++) E_FONT[uint8_t('I')][r] = 0x80;
  Hputs(0, 0, "I", 250, 2, page);
  const uint8_t expected[16] = {250, 252, 254, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24};
  for (int r = 0; r < 16; r++) EXPECT_EQ(g.At(0, r), expected[r]) << "row " << r;
  // With the outline too, the mask stays colour 0 on every row.
  ClearPage(9, page);
  Hputs(0, 0, "I", 250, 3, page);
  for (int r = 0; r < 16; r++) {
    EXPECT_EQ(g.At(0, r), expected[r]);
    EXPECT_EQ(g.At(1, r), 0);
  }
}

TEST_F(Font, TextPastTheEdgesIsCut) {
  FillBlockFonts();
  Hputs(632, 470, "AA", 3, 1, page);
  EXPECT_EQ(g.Changed(), Rectangle(632, 470, 639, 479));
  ClearPage(0, page);
  Hputs(-4, -8,
        "A"
        "\x88\x61",
        3, 0, page);
  PixelSet expected = Rectangle(0, 0, 3, 7);
  expected.merge(Rectangle(4, 0, 19, 7));
  EXPECT_EQ(g.Changed(), expected);
  // A text far longer than the row runs off the right; nothing wraps back in.
  ClearPage(0, page);
  const std::string long_text(6000, 'A');
  Hputs(0, 0, long_text.c_str(), 3, 0, page);
  EXPECT_EQ(g.Changed(), Rectangle(0, 0, 639, 15));
}

// A cell wholly on the page is drawn a stream byte at a time, one cut by the left edge a
// bit at a time: every byte value inks the same pixels both ways and leaves the others.
TEST_F(Font, WholeAndCutCellsInkTheSamePixels) {
  uint8_t image[32];
  for (int value = 0; value < 256; value += 16) {
    for (int k = 0; k < 32; k++) image[k] = static_cast<uint8_t>(value + k % 16);
    ClearPage(9, page);
    put_font(8, 0, image, 16, 40, 0, 2, page);
    put_font(-3, 100, image, 16, 40, 0, 2, page);
    for (int r = 0; r < 16; r++) {
      for (int c = 0; c < 16; c++) {
        const bool ink = image[2 * r + c / 8] & (0x80 >> (c % 8));
        ASSERT_EQ(g.At(8 + c, r), ink ? 40 + 2 * r : 9) << value << " row " << r << " col " << c;
        if (c < 3) continue;
        ASSERT_EQ(g.At(c - 3, 100 + r), g.At(8 + c, r)) << value << " row " << r;
      }
    }
  }
}

TEST_F(Font, ImageHelpers) {
  uint8_t a[4] = {1, 2, 4, 8}, b[4] = {16, 16, 16, 16};
  or_img(a, b, 0);
  or_img(a, b, -3);
  EXPECT_EQ(b[0], 16);
  or_img(a, b, 3);
  EXPECT_EQ(b[2], 20);
  EXPECT_EQ(b[3], 16);
  uint8_t glyph[32];
  std::memset(glyph, 0x3C, sizeof glyph);
  outline_img(glyph, 32, 2);
  for (uint8_t byte : glyph) EXPECT_EQ(byte, 0) << "any mode but 1 gives an empty mask";
  std::memset(glyph, 0xFF, sizeof glyph);
  outline_img(glyph, 32, 1);
  for (uint8_t byte : glyph) EXPECT_EQ(byte, 0) << "a full cell has no room for an outline";
}

}  // namespace
