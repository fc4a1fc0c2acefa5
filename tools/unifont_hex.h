// Reading GNU Unifont's .hex file: one glyph per line, "XXXX:" code point then 32 hex
// digits for an 8x16 glyph or 64 for a 16x16 one, row by row, MSB leftmost.
#pragma once
#include <cstdint>

#include "tools/glyph16.h"

constexpr int SYLLABLE_COUNT = 11172;  // U+AC00..U+D7A3
constexpr uint32_t SYLLABLE_FIRST = 0xAC00;

struct UnifontGlyphs {
  Glyph16 syllable[SYLLABLE_COUNT];  // precomposed Hangul syllables
  bool has_syllable[SYLLABLE_COUNT];
  uint8_t latin[256][16];  // 8x16 glyphs of U+0000..U+00FF, byte = row
  bool has_latin[256];
};

// Fills `out` from the file; false when the file cannot be read. Lines that are not
// well formed, or glyphs of another width, are skipped.
bool ReadUnifontHex(const char* path, UnifontGlyphs& out);

// The Unicode syllable index (0..11171) of initial L (0..18), medial V (0..20) and
// final T (0 for none, 1..27).
constexpr int SyllableIndex(int L, int V, int T) { return (L * 21 + V) * 28 + T; }
