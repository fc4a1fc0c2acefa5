// The compile-time Johab conversion of the editor's Korean texts, checked syllable by
// syllable against the decoding tables of the font unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "lib/font.h"
#include "lib/johab.h"

namespace {

struct Text {
  const char* utf8;
  const char* johab;
};

// Every Korean text of the editor's screens: tool names, menu labels and prompts.
const Text kTexts[] = {
    {"점", "점"_jh},
    {"선", "선"_jh},
    {"사각", "사각"_jh},
    {"채운사각", "채운사각"_jh},
    {"타일추출", "타일추출"_jh},
    {"속성부여", "속성부여"_jh},
    {"이벤트", "이벤트"_jh},
    {"그리기모드", "그리기모드"_jh},
    {"X길이", "X길이"_jh},
    {"Y길이", "Y길이"_jh},
    {"종료", "종료"_jh},
    {"저장하기", "저장하기"_jh},
    {"불러오기", "불러오기"_jh},
    {"표면모드", "표면모드"_jh},
    {"맵출현적", "맵출현적"_jh},
    {"선 On/Off", "선 On/Off"_jh},
    {"작업할 타일 그룹 파일 이름을 입력하세요.(바꿀수 없으니 신중히 생각)",
     "작업할 타일 그룹 파일 이름을 입력하세요.(바꿀수 없으니 신중히 생각)"_jh},
    {"작업할 타일 그룹 파일 이름 ? ", "작업할 타일 그룹 파일 이름 ? "_jh},
    {"그런 파일은 없습니다.", "그런 파일은 없습니다."_jh},
    {"파일 이름은?", "파일 이름은?"_jh},
};

// Decodes one UTF-8 character at s; returns its length.
int NextCodePoint(const char* s, uint32_t* cp) {
  const uint8_t b0 = static_cast<uint8_t>(s[0]);
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  *cp = uint32_t(b0 & 0x0F) << 12 | uint32_t(uint8_t(s[1]) & 0x3F) << 6 | (uint8_t(s[2]) & 0x3F);
  return 3;
}

TEST(Johab, WorkedExamples) {
  EXPECT_EQ(std::string("가"_jh), "\x88\x61");
  EXPECT_EQ(std::string("각"_jh), "\x88\x62");
  EXPECT_EQ(std::string("A가1"_jh),
            "A\x88\x61"
            "1");
  EXPECT_EQ(("작업할 타일 그룹 파일 이름 ? "_jh).size(), 29u) << "ends at x = 241 from x = 10";
}

// Each syllable decodes through `table` to the jamo of its Unicode decomposition:
// initial L + 1, medial V + 1, final T (0 for none).
TEST(Johab, EditorTextsDecodeToTheirJamo) {
  int syllables = 0;
  for (const Text& t : kTexts) {
    SCOPED_TRACE(t.utf8);
    const char* j = t.johab;
    for (const char* u = t.utf8; *u;) {
      uint32_t cp = 0;
      u += NextCodePoint(u, &cp);
      if (cp < 0x80) {
        ASSERT_EQ(static_cast<uint8_t>(*j), cp);
        j++;
        continue;
      }
      ASSERT_GE(cp, 0xAC00u);
      ASSERT_LE(cp, 0xD7A3u);
      const uint8_t b1 = static_cast<uint8_t>(j[0]), b2 = static_cast<uint8_t>(j[1]);
      ASSERT_GE(b1, 0x80);
      const uint32_t s = cp - 0xAC00;
      EXPECT_EQ(tov::table[0][(b1 >> 2) & 0x1F], s / 588 + 1) << "initial of U+" << std::hex << cp;
      EXPECT_EQ(tov::table[1][((b1 & 3) << 3) | (b2 >> 5)], (s % 588) / 28 + 1)
          << "medial of U+" << std::hex << cp;
      EXPECT_EQ(tov::table[2][b2 & 0x1F], s % 28) << "final of U+" << std::hex << cp;
      j += 2;
      syllables++;
    }
    EXPECT_EQ(*j, 0) << "the Johab text has bytes left over";
  }
  EXPECT_GT(syllables, 60);
}

}  // namespace
