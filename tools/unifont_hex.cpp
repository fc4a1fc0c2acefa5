/*
 * Loads two glyph ranges of a Unifont .hex file into fixed tables. ReadUnifontHex empties the
 * tables, then hands each line to TakeLine, which files the glyph by code point and digit count
 * and sets its has_ flag. Lines that fit neither range leave the tables untouched.
 */
#include "tools/unifont_hex.h"

#include <cstdio>
#include <cstring>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads `n` hex digits as bytes into out; false on a bad digit.
bool ParseHexBytes(const char* s, int n, uint8_t* out) {
  for (int i = 0; i < n; i += 2) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i / 2] = uint8_t(hi << 4 | lo);
  }
  return true;
}

void TakeLine(const char* line, UnifontGlyphs& out) {
  const char* colon = std::strchr(line, ':');
  if (!colon || colon - line > 6) return;
  uint32_t cp = 0;
  for (const char* p = line; p < colon; p++) {
    const int d = HexDigit(*p);
    if (d < 0) return;
    cp = cp << 4 | uint32_t(d);
  }
  // The count stops at the newline or the terminator, and only exactly 32 or 64 digits pass, so
  // bytes cannot overflow. Code point AC01 with 64 digits lands in syllable[1]; a repeated code
  // point replaces the earlier glyph.
  const char* hex = colon + 1;
  int digits = 0;
  while (HexDigit(hex[digits]) >= 0) digits++;
  uint8_t bytes[32];
  if (digits == 32 && cp < 256 && ParseHexBytes(hex, 32, bytes)) {
    std::memcpy(out.latin[cp], bytes, 16);
    out.has_latin[cp] = true;
  } else if (digits == 64 && cp >= SYLLABLE_FIRST && cp < SYLLABLE_FIRST + SYLLABLE_COUNT &&
             ParseHexBytes(hex, 64, bytes)) {
    out.syllable[cp - SYLLABLE_FIRST] = GlyphFromBytes(bytes);
    out.has_syllable[cp - SYLLABLE_FIRST] = true;
  }
}

}  // namespace

bool ReadUnifontHex(const char* path, UnifontGlyphs& out) {
  // Cleared before the file is opened, so a failed open still leaves empty tables.
  for (Glyph16& g : out.syllable) g = Glyph16{};
  std::memset(out.has_syllable, 0, sizeof out.has_syllable);
  std::memset(out.latin, 0, sizeof out.latin);
  std::memset(out.has_latin, 0, sizeof out.has_latin);
  FILE* f = std::fopen(path, "r");
  if (!f) return false;
  char line[512];
  while (std::fgets(line, sizeof line, f)) TakeLine(line, out);
  std::fclose(f);
  return true;
}
