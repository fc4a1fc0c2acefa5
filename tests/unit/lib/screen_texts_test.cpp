// Every text of the editor's screens drawn with the generated fonts, presented and saved
// as a picture for a person to look at: lib_screen_texts.png in the test output folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "guarded_page.h"
#include "lib/display.h"
#include "lib/draw.h"
#include "lib/font.h"
#include "lib/johab.h"
#include "lib/palette.h"
#include "platform/machine/host.h"

using tov::Bank;

namespace {

// The top left pixel of a text and its bytes, Johab or plain ASCII. Only the pointer is kept, so
// the text must outlive the record.
struct Placed {
  int x, y;
  const char* text;
};

// Each byte is 8 pixels wide, a two-byte syllable being 16, so half the width is 4 per byte.
// "SAMPLE.TIL" has 10 bytes and around 85 starts at 85 - 40 = 45.
int Centred(int m, const char* text) { return m - 4 * static_cast<int>(std::strlen(text)); }

std::vector<Placed> ScreenTexts() {
  std::vector<Placed> texts = {
      {10, 10, "작업할 타일 그룹 파일 이름을 입력하세요.(바꿀수 없으니 신중히 생각)"_jh},
      {10, 28, "작업할 타일 그룹 파일 이름 ? "_jh},
      {244, 28, "SAMPLE.TIL"},
      {10, 64, "그런 파일은 없습니다."_jh},
      {244, 220, "파일 이름은?"_jh},
      {244, 245, "LEVEL1.MAP"},
      {4, 445, "그리기모드"_jh},
      {37, 428, "<-"},
      {123, 428, "->"},
      {200, 322, "X길이"_jh},
      {200, 354, "Y길이"_jh},
      {216, 387, "U"},
      {181, 397, "L"},
      {251, 397, "R"},
      {216, 407, "D"},
      {183, 431, "X++"},
      {233, 431, "Y++"},
      {183, 458, "X--"},
      {233, 458, "Y--"},
      {304, 322, "종료"_jh},
      {288, 340, "저장하기"_jh},
      {288, 358, "불러오기"_jh},
      {288, 376, "표면모드"_jh},
      {288, 394, "맵출현적"_jh},
      {284, 412, "선 On/Off"_jh},
      {385, 392, "This Program Make By Dovrane"},
      {Centred(85, "(1,1)-(40,20)"), 461, "(1,1)-(40,20)"},
      {Centred(85, "SAMPLE.TIL"), 322, "SAMPLE.TIL"},
      {Centred(220, "40"), 338, "40"},
      {Centred(220, "30"), 370, "30"},
      {400, 440, "0123456789 (111,131)-(150,150)"},
  };
  const char* tools[7] = {"점"_jh,       "선"_jh,       "사각"_jh,  "채운사각"_jh,
                          "타일추출"_jh, "속성부여"_jh, "이벤트"_jh};
  // The tool names stand 90 pixels apart, from x = 10 to x = 550; the first one is then placed
  // again, centred on 128.
  for (int i = 0; i < 7; i++) texts.push_back({10 + 90 * i, 120, tools[i]});
  texts.push_back({Centred(128, tools[0]), 445, tools[0]});
  return texts;
}

TEST(ScreenTexts, GeneratedFontsDrawEveryText) {
  const std::filesystem::path data(TARNEK_DATA_DIR);
  if (!std::filesystem::exists(data / "HFONT.FNT") ||
      !std::filesystem::exists(data / "EFONT.FNT")) {
    GTEST_SKIP() << "HFONT.FNT and EFONT.FNT are not in " << data
                 << " (build the default_data target)";
  }
  ASSERT_EQ(ReadFont((data / "HFONT.FNT").c_str(), (data / "EFONT.FNT").c_str()), 0);
  // No fixture does this here: the machine and the library's own Bank are both put back before the
  // mode is set.
  MachineReset(MachineSettings{});
  Bank = BankInfo{};
  InitVesaMode();

  GuardedPage g;
  // The boxes and the line use 200, so a pixel of 255 can only come from a text.
  PutBox(0, 320, 639, 479, 200, g.page);
  PutBox(240, 215, 400, 265, 200, g.page);
  PutLine(240, 239, 399, 239, 200, g.page);
  // Marks every pixel that belongs to some character's cell, for the search for stray ink after
  // all texts are drawn.
  std::vector<bool> in_cell(PAGE_SIZE, false);
  for (const Placed& t : ScreenTexts()) {
    SCOPED_TRACE(t.text);
    Hputs(static_cast<int16_t>(t.x), static_cast<int16_t>(t.y), t.text, 255, 0, g.page);
    // Every syllable and every visible Latin character puts ink in its own cell.
    int x = t.x;
    for (const char* p = t.text; *p;) {
      // A byte from 80h up leads a two-byte syllable. The second byte may be below 80h, as in 88h
      // 61h, so it must be skipped with the first and not tested on its own.
      const bool hangul = static_cast<uint8_t>(*p) >= 0x80;
      const int width = hangul ? 16 : 8;
      int ink = 0;
      for (int r = 0; r < 16; r++) {
        for (int c = 0; c < width; c++) {
          ink += g.At(x + c, t.y + r) == 255;
          in_cell[(t.y + r) * PAGE_WIDTH + x + c] = true;
        }
      }
      // A space is the one character allowed to leave its cell empty.
      if (*p != ' ') {
        EXPECT_GT(ink, 0) << "an empty cell at x " << x;
      }
      x += width;
      p += hangul ? 2 : 1;
    }
  }
  for (int i = 0; i < PAGE_SIZE; i++) {
    if (g.page[i] == 255) {
      ASSERT_TRUE(in_cell[i]) << "ink outside the cells at " << i % 640 << "," << i / 640;
    }
  }
  EXPECT_TRUE(g.GuardIntact());

  uint8_t palette[768] = {};
  // Entry 255 becomes white and entry 200 a dark blue; the rest stay black.
  std::memset(palette + 3 * 255, 255, 3);
  palette[3 * 200 + 2] = 160;
  SetPalette(palette);
  // The page has to be presented before the screenshot, which is taken from the machine and is not
  // given the page.
  Vram2Display(g.page);
  const std::filesystem::path out =
      std::filesystem::path(TARNEK_TEST_OUTPUT) / "lib_screen_texts.png";
  EXPECT_TRUE(WriteScreenshot(out.c_str()));
  std::printf("picture: %s\n", out.c_str());
}

}  // namespace
