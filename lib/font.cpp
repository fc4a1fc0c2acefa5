// Bitmap fonts and Johab text. A Latin character is an 8x16 glyph; a Hangul syllable is
// composed, when it is drawn, from the glyphs of its initial, medial and final jamo, each
// in the variant that the other parts of the syllable call for.
#include "lib/font.h"

#include <cstdio>
#include <cstring>

#include "lib/draw.h"
#include "platform/machine/hostfile.h"

namespace tov {
uint8_t H_FONT1[8][20][32];
uint8_t H_FONT2[4][22][32];
uint8_t H_FONT3[4][28][32];
uint8_t E_FONT[256][16];
uint8_t han_image[32];
uint8_t eng_image[16];

static_assert(sizeof H_FONT1 == 5120 && sizeof H_FONT2 == 2816 && sizeof H_FONT3 == 3584);
static_assert(sizeof E_FONT == 4096);
}  // namespace tov

using tov::E_FONT, tov::H_FONT1, tov::H_FONT2, tov::H_FONT3, tov::eng_image, tov::han_image;
using tov::JamoVariants, tov::JamoVariantsOf, tov::table;

namespace {

// Reads up to `size` bytes into `to`; true when all of them were there.
bool ReadInto(FILE* file, void* to, size_t size) {
  return file && std::fread(to, 1, size, file) == size;
}

// The three passes of one character: the glyph in the text colour (shaded by 2 per row
// with flag bit 1), then its outline mask in colour 0 (empty unless flag bit 0).
void DrawCharacter(int16_t x, int16_t y, uint8_t* image, int16_t width, uint8_t color,
                   uint32_t flags, uint8_t* page) {
  const uint8_t step = static_cast<uint8_t>(flags & 2);
  put_font(x, y, image, width, color, 0, step, page);
  outline_img(image, static_cast<int16_t>(width * 2), static_cast<uint8_t>(flags & 1));
  put_font(x, y, image, width, 0, 1, step, page);
}

// Composes the syllable of Johab code b1 b2 into han_image.
void ComposeSyllable(uint8_t b1, uint8_t b2) {
  const int initial = table[0][(b1 >> 2) & 0x1F];
  const int medial = table[1][((b1 & 3) << 3) | (b2 >> 5)];
  const int final = table[2][b2 & 0x1F];
  const JamoVariants v = JamoVariantsOf(initial, medial, final);
  if (initial) or_img(H_FONT1[v.initial][initial], han_image, 32);
  if (medial) or_img(H_FONT2[v.medial][medial], han_image, 32);
  if (final) or_img(H_FONT3[v.final][final], han_image, 32);
}

}  // namespace

int ReadFont(const char* hangul_file, const char* latin_file) {
  FILE* file = HostOpen(hangul_file, "rb");
  bool hangul = ReadInto(file, H_FONT1, sizeof H_FONT1);
  hangul = hangul && ReadInto(file, H_FONT2, sizeof H_FONT2);
  hangul = hangul && ReadInto(file, H_FONT3, sizeof H_FONT3);
  if (file) std::fclose(file);

  file = HostOpen(latin_file, "rb");
  const bool latin = ReadInto(file, E_FONT, sizeof E_FONT);
  if (file) std::fclose(file);
  return !hangul ? 1 : !latin ? 2 : 0;
}

void Hputs(int16_t x, int16_t y, const char* text, uint8_t color, uint32_t flags, uint8_t* page) {
  const int16_t n = static_cast<int16_t>(std::strlen(text));
  int pen = x;  // an int, so that a long text runs off the right instead of wrapping
  for (int i = 0; i < n; i++) {
    std::memset(han_image, 0, sizeof han_image);
    std::memset(eng_image, 0, sizeof eng_image);
    const uint8_t b1 = static_cast<uint8_t>(text[i]);
    if (b1 >= 0x80) {
      i++;
      const uint8_t b2 = static_cast<uint8_t>(text[i]);  // the NUL after a final lead byte
      ComposeSyllable(b1, b2);
      if (pen < PAGE_WIDTH)
        DrawCharacter(static_cast<int16_t>(pen), y, han_image, 16, color, flags, page);
      pen += 16;
    } else {
      std::memcpy(eng_image, E_FONT[b1], sizeof eng_image);
      if (pen < PAGE_WIDTH)
        DrawCharacter(static_cast<int16_t>(pen), y, eng_image, 8, color, flags, page);
      pen += 8;
    }
  }
}

namespace {

// The eight-byte mask of each stream byte: 0xFF where its bit is set, MSB first.
struct ByteMasks {
  uint64_t of[256];
  constexpr ByteMasks() : of{} {
    for (int b = 0; b < 256; b++)
      for (int k = 0; k < 8; k++)
        if (b & (0x80 >> k)) of[b] |= uint64_t{0xFF} << (8 * k);
  }
};
constexpr ByteMasks kByteMasks;

// The ink of one stream byte over eight pixels, written as one word: no branch a pixel.
void PutByte(uint8_t* out, uint8_t bits, uint64_t colors) {
  const uint64_t mask = kByteMasks.of[bits];
  uint64_t pixels;
  std::memcpy(&pixels, out, 8);
  pixels = (pixels & ~mask) | (colors & mask);
  std::memcpy(out, &pixels, 8);
}

// Whole stream bytes to a row and every column on the page: a byte at a time.
void PutFontBytes(int16_t x, int16_t y, const uint8_t* image, int16_t width, uint8_t color,
                  int16_t fixed, uint8_t step, uint8_t* page) {
  const int bytes = width / 8;
  for (int row = y; row < y + 16; row++, image += bytes) {
    if (row >= 0 && row < PAGE_HEIGHT) {
      uint8_t* out = page + row * PAGE_WIDTH + x;
      const uint64_t colors = uint64_t{color} * 0x0101010101010101u;
      for (int k = 0; k < bytes; k++)
        if (image[k]) PutByte(out + 8 * k, image[k], colors);
    }
    if (fixed == 0) color = static_cast<uint8_t>(color + step);
  }
}

}  // namespace

// Draws a width x 16 one-bit image, read as one bit stream, MSB first. Pixels outside the
// Page are dropped; the colour still steps for rows that are not drawn.
void put_font(int16_t x, int16_t y, const uint8_t* image, int16_t width, uint8_t color,
              int16_t fixed, uint8_t step, uint8_t* page) {
  if (width <= 0) return;
  if (width % 8 == 0 && x >= 0 && x + width <= PAGE_WIDTH)
    return PutFontBytes(x, y, image, width, color, fixed, step, page);
  int bit = 0;
  for (int row = y; row < y + 16; row++) {
    const bool row_inside = row >= 0 && row < PAGE_HEIGHT;
    for (int column = x; column < x + width; column++, bit++) {
      // A blank byte of the stream leaves its eight pixels alone: skip it whole.
      if ((bit & 7) == 0 && image[bit >> 3] == 0 && column + 8 <= x + width) {
        column += 7;
        bit += 7;
        continue;
      }
      if (!(image[bit >> 3] & (0x80 >> (bit & 7)))) continue;
      if (row_inside && column >= 0 && column < PAGE_WIDTH) page[row * PAGE_WIDTH + column] = color;
    }
    if (fixed == 0) color = static_cast<uint8_t>(color + step);
  }
}

void or_img(const uint8_t* source, uint8_t* destination, int16_t count) {
  for (int k = 0; k < count; k++) destination[k] |= source[k];
}

// The outline mask: the non-ink pixels next to ink on the left, right, above or below,
// within the same byte and the same cell. Counts other than 1..32 are left alone.
void outline_img(uint8_t* image, int16_t count, uint8_t mode) {
  if (count <= 0 || count > 32) return;
  const int s = count > 16 ? 2 : 1;
  uint8_t b[32], a[32];
  std::memcpy(b, image, count);
  std::memcpy(a, image, count);
  if (mode == 1) {
    for (int k = 0; k < count; k++) a[k] |= static_cast<uint8_t>((b[k] >> 1) | (b[k] << 1));
    for (int k = 0; k < count - s; k++) a[k + s] |= b[k];
    for (int k = s; k < count; k++) a[k - s] |= b[k];
  }
  for (int k = 0; k < count; k++) a[k] ^= b[k];
  std::memcpy(image, a, count);
}
