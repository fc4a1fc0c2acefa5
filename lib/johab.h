// Korean text in the source stays readable UTF-8; "종료"_jh turns it into Johab bytes
// at compile time. ASCII passes unchanged; a Hangul syllable (U+AC00..U+D7A3) becomes the
// two-byte code 1iiiiimm mmmfffff (initial, medial and final fields); any other character
// does not compile.
#pragma once
#include <cstddef>
#include <cstdint>

namespace johab {

// Field values of the 21 medial vowels and the 27 finals, in Unicode order.
constexpr uint8_t kMedialField[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                      18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
constexpr uint8_t FinalField(int t) { return t == 0 ? 1 : t <= 16 ? t + 1 : t + 2; }

// Two-byte Johab code of the syllable with Unicode code point cp.
constexpr uint16_t SyllableCode(uint32_t cp) {
  const uint32_t s = cp - 0xAC00;
  const uint32_t initial = s / 588 + 2, medial = kMedialField[(s % 588) / 28];
  return uint16_t(0x8000 | initial << 10 | medial << 5 | FinalField(s % 28));
}

// Converts NUL-terminated UTF-8 into Johab. Writes at most `size` bytes including the
// NUL when out is not null; returns the length without the NUL. Throws (and so does not
// compile in a constant expression) on a character that is neither ASCII nor a syllable.
constexpr size_t Convert(const char* utf8, char* out, size_t size) {
  size_t n = 0;
  auto put = [&](uint8_t b) {
    if (out && n + 1 < size) out[n] = char(b);
    n++;
  };
  for (size_t i = 0; utf8[i];) {
    const uint8_t b0 = uint8_t(utf8[i]);
    if (b0 < 0x80) {
      put(b0);
      i++;
      continue;
    }
    if ((b0 & 0xF0) != 0xE0 || !utf8[i + 1] || !utf8[i + 2]) throw "not ASCII or Hangul";
    const uint32_t cp = uint32_t(b0 & 0x0F) << 12 | uint32_t(uint8_t(utf8[i + 1]) & 0x3F) << 6 |
                        (uint8_t(utf8[i + 2]) & 0x3F);
    if (cp < 0xAC00 || cp > 0xD7A3) throw "not a Hangul syllable";
    const uint16_t code = SyllableCode(cp);
    put(uint8_t(code >> 8));
    put(uint8_t(code));
    i += 3;
  }
  if (out && size) out[n < size ? n : size - 1] = 0;
  return n;
}

// A string literal as a template argument.
template <size_t N>
struct Source {
  char text[N];
  constexpr Source(const char (&s)[N]) {
    for (size_t i = 0; i < N; i++) text[i] = s[i];
  }
};

// A converted text with its NUL; usable wherever a const char* is.
template <size_t N>
struct Text {
  char text[N];
  constexpr operator const char*() const { return text; }
  constexpr size_t size() const { return N - 1; }
};

template <Source S>
struct Literal {
  static constexpr Text<Convert(S.text, nullptr, 0) + 1> Make() {
    Text<Convert(S.text, nullptr, 0) + 1> t{};
    Convert(S.text, t.text, sizeof t.text);
    return t;
  }
  static constexpr auto value = Make();
};

}  // namespace johab

template <johab::Source S>
constexpr const auto& operator""_jh() {
  return johab::Literal<S>::value;
}
