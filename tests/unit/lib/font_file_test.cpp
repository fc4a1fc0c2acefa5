// ReadFont with complete, missing, short and long font files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "lib/font.h"
#include "test_files.h"

using tov::E_FONT, tov::H_FONT1, tov::H_FONT2, tov::H_FONT3;

namespace {

// Writes Hangul and Latin files of chosen sizes, or none, runs ReadFont on them and compares the
// four font tables with the data byte by byte. Up to the end of its data a table must hold the
// file's bytes, and beyond it the fill from SetUp. A Hangul failure gives 1, which wins over the 2
// of a Latin one. The last test asks for the files under upper-case names.
constexpr int kHangulBytes = 11520, kLatinBytes = 4096;
constexpr uint8_t kBefore = 0xCC;

struct FontFileCase {
  const char* name;
  int hangul_size, latin_size;  // -1: no file
  int result;
};

class FontFile : public ::testing::TestWithParam<FontFileCase> {
 protected:
  void SetUp() override {
    std::memset(H_FONT1, kBefore, sizeof H_FONT1);
    std::memset(H_FONT2, kBefore, sizeof H_FONT2);
    std::memset(H_FONT3, kBefore, sizeof H_FONT3);
    std::memset(E_FONT, kBefore, sizeof E_FONT);
  }
  // Byte i of the Hangul file lies in H_FONT1, H_FONT2, H_FONT3 one after the other.
  static uint8_t HangulByte(int i) {
    // The tables take 8 x 20, 4 x 22 and 4 x 28 glyphs of 32 bytes: 5120 + 2816 + 3584 = 11520.
    // Byte 8000 is thus byte 64 of H_FONT3.
    if (i < 5120) return (&H_FONT1[0][0][0])[i];
    if (i < 5120 + 2816) return (&H_FONT2[0][0][0])[i - 5120];
    return (&H_FONT3[0][0][0])[i - 5120 - 2816];
  }
};

TEST_P(FontFile, FillsTheTablesAsFarAsTheDataGoes) {
  const FontFileCase& c = GetParam();
  const std::string hangul = TestFilePath("HFONT.FNT"), latin = TestFilePath("EFONT.FNT");
  if (c.hangul_size >= 0) WriteTestFile(hangul, Counting(c.hangul_size, 1));
  if (c.latin_size >= 0) WriteTestFile(latin, Counting(c.latin_size, 100));
  EXPECT_EQ(ReadFont(hangul.c_str(), latin.c_str()), c.result);
  // Size -1 counts as 0 and 11620 is cut to 11520.
  const int hangul_read = std::min(std::max(c.hangul_size, 0), kHangulBytes);
  for (int i = 0; i < kHangulBytes; i++) {
    ASSERT_EQ(HangulByte(i), i < hangul_read ? static_cast<uint8_t>(1 + i) : kBefore) << i;
  }
  // The Latin table is checked even when the Hangul file failed: in HangulMissing all 4096 bytes
  // must still arrive.
  const int latin_read = std::min(std::max(c.latin_size, 0), kLatinBytes);
  for (int i = 0; i < kLatinBytes; i++) {
    ASSERT_EQ((&E_FONT[0][0])[i], i < latin_read ? static_cast<uint8_t>(100 + i) : kBefore) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Font, FontFile,
    ::testing::Values(FontFileCase{"Complete", kHangulBytes, kLatinBytes, 0},
                      FontFileCase{"Long", kHangulBytes + 100, kLatinBytes + 7, 0},
                      FontFileCase{"HangulMissing", -1, kLatinBytes, 1},
                      FontFileCase{"HangulShortInFirstTable", 3000, kLatinBytes, 1},
                      FontFileCase{"HangulShortInLastTable", kHangulBytes - 1, kLatinBytes, 1},
                      FontFileCase{"LatinMissing", kHangulBytes, -1, 2},
                      FontFileCase{"LatinShort", kHangulBytes, 100, 2},
                      FontFileCase{"BothMissing", -1, -1, 1}),
    [](const ::testing::TestParamInfo<FontFileCase>& info) {
      return std::string(info.param.name);
    });

TEST(FontFile, DosStyleNames) {
  const std::string hangul = TestFilePath("hfont.fnt"), latin = TestFilePath("efont.fnt");
  WriteTestFile(hangul, Counting(kHangulBytes));
  WriteTestFile(latin, Counting(kLatinBytes));
  auto upper_name = [](std::string path) {
    // The directory keeps its spelling. Without a slash, npos + 1 wraps to 0 and the whole string
    // is converted.
    for (size_t i = path.rfind('/') + 1; i < path.size(); i++)
      path[i] = static_cast<char>(std::toupper(path[i]));
    return path;
  };
  EXPECT_EQ(ReadFont(upper_name(hangul).c_str(), upper_name(latin).c_str()), 0);
}

}  // namespace
