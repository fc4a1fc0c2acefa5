// Bitmap fonts and Johab text: 8x16 Latin glyphs and 16x16 Hangul syllables composed
// from jamo glyphs (8 initial, 4 medial, 4 final variants).
#pragma once
#include <cstdint>

#include "lib/jamo_variants.h"

namespace tov {
extern uint8_t H_FONT1[8][20][32];
extern uint8_t H_FONT2[4][22][32];
extern uint8_t H_FONT3[4][28][32];
extern uint8_t E_FONT[256][16];
extern uint8_t han_image[32];
extern uint8_t eng_image[16];
}  // namespace tov

// Reads the Hangul font (11520 bytes) and the Latin font (4096 bytes). Returns 0 when
// both were complete; 1 when the Hangul file was missing or short, 2 for the Latin file
// (the tables are then filled as far as the data went).
[[nodiscard]] int ReadFont(const char* hangul_file, const char* latin_file);
void Hputs(int16_t x, int16_t y, const char* text, uint8_t color, uint32_t flags, uint8_t* page);
void put_font(int16_t x, int16_t y, const uint8_t* image, int16_t width, uint8_t color,
              int16_t fixed, uint8_t step, uint8_t* page);
void or_img(const uint8_t* source, uint8_t* destination, int16_t count);
void outline_img(uint8_t* image, int16_t count, uint8_t mode);
