// The editor state before start-up, the tool names and the arrow cursor.
#include "editor/state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Taken while the test program starts, before any test changes the state.
struct StartState {
  // One flag for everything that must start as zero. The exit code is kept apart because it starts
  // as 1.
  bool zero = true;
  uint8_t exit_code = 0;
};

// Compares raw bytes, so it suits the arrays and headers but not the two page pointers, which are
// tested for null instead. A size of 0 counts as all zero.
bool AllZero(const void* p, size_t size) {
  const auto* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < size; i++)
    if (b[i]) return false;
  return true;
}

StartState TakeStartState() {
  StartState s;
  s.zero = AllZero(Map, sizeof Map) && AllZero(&MapHeader, sizeof MapHeader) &&
           AllZero(&TileHeader, sizeof TileHeader) && AllZero(Palette, sizeof Palette) &&
           AllZero(TileImage, sizeof TileImage) && !BackPage && !TempPage && WorkX == 0 &&
           WorkY == 0 && PPMPPM == 0 && MouseTile[0] == 0 && MouseTile[1] == 0 && DrawMode == 0 &&
           WorkSurFace == 0 && LINEOK == 0;
  s.exit_code = ExitCode;
  return s;
}

// Initialised before main runs, and so before any fixture can touch the state. Moving the call
// into a test would make the result depend on the order of tests.
const StartState kAtStart = TakeStartState();

TEST(EditorState, StartsZeroWithExitCodeOne) {
  EXPECT_TRUE(kAtStart.zero);
  EXPECT_EQ(kAtStart.exit_code, 1);
}

TEST(EditorState, ToolNamesAreJohab) {
  // "점" is U+C810: initial 12, medial 4, final 16 -> 1 01110 00111 10001.
  EXPECT_STREQ(DrawModex[0], "\xB8\xF1");
  // A Johab syllable takes two bytes, so the tool with index 3 has 4 syllables and 8 bytes.
  const size_t syllables[7] = {1, 1, 2, 4, 4, 4, 3};
  for (int i = 0; i < 7; i++) {
    ASSERT_EQ(strlen(DrawModex[i]), 2 * syllables[i]) << i;
    // Only lead bytes are checked, hence the step of 2: the second byte of a Johab syllable may
    // lie below 0x80. The cast matters where char is signed, since 0xB8 would compare as negative.
    for (size_t k = 0; k < strlen(DrawModex[i]); k += 2)
      EXPECT_GE(uint8_t(DrawModex[i][k]), 0x80) << i;
  }
}

TEST(EditorState, NormalIsTheArrowPicture) {
  const char* rows[16] = {
      "-OOOOOOOOOOOOO--", "OBBBBBBBBBBBO---", "OBBBOOOOOOOO----", "OBBBBO----------",
      "OBOBBBO---------", "OBOOBBBO--------", "OBO-OBBBO-------", "OBO--OBBBO------",
      "OBO---OBBBO-----", "OBO----OBBBO----", "OO------OBBBO---", "O--------OBO----",
      "----------O-----", "----------------", "----------------", "----------------"};
  for (int r = 0; r < 16; r++)
    for (int c = 0; c < 16; c++) {
      const char p = rows[r][c];
      // The picture is stored row after row. The lone O in row 12, column 10 is byte 12 * 16 + 10
      // = 202 and must be 254.
      const int expected = p == 'O' ? 254 : p == 'B' ? 0 : 255;
      EXPECT_EQ(Normal[r * 16 + c], expected) << "row " << r << " column " << c;
    }
}

}  // namespace
