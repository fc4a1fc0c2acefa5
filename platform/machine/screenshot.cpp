// What the screen shows, written out: an RGB PNG (DAC value v shown as v * 255 / 63),
// or the raw 307200 palette indices followed by the 768 DAC bytes.
#ifndef TARNEK_NO_PNG
#include <png.h>
#endif
#include <cstdio>
#include <cstring>
#include "platform/machine/devices.h"

namespace {

bool EndsWithPng(const char* name) {
  const size_t n = std::strlen(name);
  return n >= 4 &&
         (std::strcmp(name + n - 4, ".png") == 0 || std::strcmp(name + n - 4, ".PNG") == 0);
}

bool WriteRaw(FILE* file) {
  return std::fwrite(VideoMemory(), 1, kScreenBytes, file) == kScreenBytes &&
         std::fwrite(DacTable(), 1, kDacBytes, file) == kDacBytes;
}

#ifdef TARNEK_NO_PNG
// A build without libpng (the page) writes raw shots only.
constexpr bool kHavePng = false;
bool WritePng(FILE*) { return false; }
#else
constexpr bool kHavePng = true;

void RgbRow(int y, png_byte* row) {
  const uint8_t* pixels = VideoMemory() + y * kScreenWidth;
  const uint8_t* dac = DacTable();
  for (int x = 0; x < kScreenWidth; ++x) {
    for (int c = 0; c < 3; ++c) row[3 * x + c] = DacTo8Bit(dac[pixels[x] * 3 + c]);
  }
}

bool WritePng(FILE* file) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  static png_byte row[kScreenWidth * 3];
  volatile bool ok = false;  // kept across the error jump
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kScreenHeight; ++y) {
      RgbRow(y, row);
      png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, &info);
  return ok;
}
#endif

}  // namespace

bool WriteScreenshot(const char* file_name) {
  if (!kHavePng && EndsWithPng(file_name)) return false;
  FILE* file = std::fopen(file_name, "wb");
  if (!file) return false;
  const bool ok = EndsWithPng(file_name) ? WritePng(file) : WriteRaw(file);
  return std::fclose(file) == 0 && ok;
}
