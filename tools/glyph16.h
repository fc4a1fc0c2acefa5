// A 16x16 one-bit glyph held as 256 bits: pixel (row r, column c) is bit r*16 + c.
#pragma once
#include <bit>
#include <cstdint>

struct Glyph16 {
  uint64_t w[4] = {0, 0, 0, 0};

  bool Get(int r, int c) const { return (w[(r * 16 + c) >> 6] >> ((r * 16 + c) & 63)) & 1; }
  void Set(int r, int c) { w[(r * 16 + c) >> 6] |= uint64_t(1) << ((r * 16 + c) & 63); }
  int Count() const {
    return std::popcount(w[0]) + std::popcount(w[1]) + std::popcount(w[2]) + std::popcount(w[3]);
  }
  bool Empty() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
  bool operator==(const Glyph16&) const = default;
};

inline Glyph16 operator|(Glyph16 a, const Glyph16& b) {
  for (int i = 0; i < 4; i++) a.w[i] |= b.w[i];
  return a;
}
inline Glyph16 operator&(Glyph16 a, const Glyph16& b) {
  for (int i = 0; i < 4; i++) a.w[i] &= b.w[i];
  return a;
}
inline Glyph16 operator^(Glyph16 a, const Glyph16& b) {
  for (int i = 0; i < 4; i++) a.w[i] ^= b.w[i];
  return a;
}
inline Glyph16 operator~(Glyph16 a) {
  for (int i = 0; i < 4; i++) a.w[i] = ~a.w[i];
  return a;
}
inline Glyph16 AllInk() { return ~Glyph16{}; }

// The pixels next to ink (left, right, above, below), the ink itself included.
Glyph16 Grow(const Glyph16& g);

// 32 bytes in the font file layout: row r is bytes 2r (columns 0-7) and 2r+1, MSB left.
void GlyphToBytes(const Glyph16& g, uint8_t out[32]);
Glyph16 GlyphFromBytes(const uint8_t in[32]);
