/*
 * Spreads a glyph's ink by one pixel and converts glyphs to and from the 32-byte font form, each
 * conversion undoing the other.
 */
#include "tools/glyph16.h"

Glyph16 Grow(const Glyph16& g) {
  // Ink is read from g and added to out; working in place would let new pixels spread again in the
  // same pass.
  Glyph16 out = g;
  for (int r = 0; r < 16; r++)
    for (int c = 0; c < 16; c++) {
      if (!g.Get(r, c)) continue;
      if (r > 0) out.Set(r - 1, c);
      if (r < 15) out.Set(r + 1, c);
      if (c > 0) out.Set(r, c - 1);
      if (c < 15) out.Set(r, c + 1);
    }
  return out;
}

void GlyphToBytes(const Glyph16& g, uint8_t out[32]) {
  for (int r = 0; r < 16; r++) {
    uint8_t left = 0, right = 0;
    for (int c = 0; c < 8; c++) {
      // Column 3 sets 0x80 >> 3 = 0x10.
      if (g.Get(r, c)) left |= uint8_t(0x80 >> c);
      if (g.Get(r, c + 8)) right |= uint8_t(0x80 >> c);
    }
    out[2 * r] = left;
    out[2 * r + 1] = right;
  }
}

Glyph16 GlyphFromBytes(const uint8_t in[32]) {
  Glyph16 g;
  for (int r = 0; r < 16; r++)
    for (int c = 0; c < 16; c++)
      if (in[2 * r + c / 8] & (0x80 >> (c % 8))) g.Set(r, c);
  return g;
}
