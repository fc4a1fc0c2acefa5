// PCX and BMP picture loaders. Both read the file one byte at a time through its buffered
// stream; a read past the end gives the end-of-file value, whose low byte is FFh.
#include "lib/image.h"

#include <cstdio>
#include <cstring>

#include "lib/draw.h"
#include "lib/palette.h"
#include "platform/machine/hostfile.h"

namespace tov {
uint8_t PcxHeader[128];
static_assert(sizeof(PcxHeader) == 128);
}  // namespace tov

using tov::PcxHeader;

namespace {

constexpr long kPaletteBytes = 768;
constexpr long kPcxPixels = 128;
constexpr long kBmpColorTable = 54;
constexpr long kBmpPixels = 1078;

// The fields of the PCX header, little-endian as stored.
#pragma pack(push, 1)
struct PcxFields {
  uint8_t Manufacturer, Version, Encoding, BitsPerPixel;
  uint16_t Xmin, Ymin, Xmax, Ymax;
  uint16_t HDpi, VDpi;
  uint8_t ColorMap[48];
  uint8_t Reserved, Planes;
  uint16_t BytesPerLine, PaletteInfo;
  uint16_t HScreenSize, VScreenSize;
  uint8_t Filler[54];
};
#pragma pack(pop)
static_assert(sizeof(PcxFields) == 128);

// The part of the BMP headers that says whether the loader can show the picture.
#pragma pack(push, 1)
struct BmpHeaders {
  uint8_t Type[2];
  uint32_t FileSize;
  uint16_t Reserved1, Reserved2;
  uint32_t PixelOffset;
  uint32_t InfoSize;
  int32_t Width, Height;
  uint16_t Planes, BitCount;
  uint32_t Compression, ImageSize;
  int32_t XPelsPerMeter, YPelsPerMeter;
  uint32_t ColorsUsed, ColorsImportant;
};
#pragma pack(pop)
static_assert(sizeof(BmpHeaders) == 54);

// The host is little-endian, as the files are: the records are copied as stored.
PcxFields PcxView(const uint8_t* raw) {
  PcxFields h;
  std::memcpy(&h, raw, sizeof h);
  return h;
}

long FileLength(FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  return std::ftell(file);
}

// The next byte of the stream; past its end the low byte of EOF, FFh.
uint8_t NextByte(FILE* file) { return uint8_t(std::getc(file)); }

// Only 8-bit single-plane pictures placed at (0, 0) whose rows hold no padding beyond
// Xmax + 1 pixels decode as pixel rows.
bool PcxSupported(const PcxFields& h) {
  return h.Planes <= 1 && h.BitsPerPixel >= 8 && h.Xmin == 0 && h.Ymin == 0 &&
         uint32_t(h.BytesPerLine) <= uint32_t(h.Xmax) + 1;
}

// A run of `count` pixels of `value` from (x, y) on, in consecutive Page bytes; what
// would fall past the Page's last byte is dropped.
void StoreRun(uint8_t* page, uint16_t x, uint16_t y, int count, uint8_t value) {
  long at = long(y) * PAGE_WIDTH + x;
  for (int i = 0; i < count && at < PAGE_SIZE; i++) page[at++] = value;
}

void DecodePcx(FILE* file, uint16_t last_col, uint16_t last_row, uint8_t* page) {
  uint16_t x = 0, y = 0;
  while (y <= last_row) {
    const uint8_t b = NextByte(file);
    if (b >= 0xC0) {
      const int count = b & 0x3F;
      StoreRun(page, x, y, count, NextByte(file));
      x = uint16_t(x + count);
    } else {
      StoreRun(page, x, y, 1, b);
      x = uint16_t(x + 1);
    }
    if (x > last_col) {
      x = 0;
      y = uint16_t(y + 1);
    }
  }
}

}  // namespace

bool ReadPcx(const char* file_name, uint8_t* palette, uint8_t* page) {
  FILE* file = HostOpen(file_name, "rb");
  if (!file) return false;
  uint8_t header[128] = {};
  const bool whole = std::fread(header, 1, sizeof header, file) == sizeof header;
  // The palette is the file's last 768 bytes: there must be room for it after the header.
  const long length = FileLength(file);
  const PcxFields h = PcxView(header);
  if (!whole || !PcxSupported(h) || length < kPcxPixels + kPaletteBytes ||
      std::fseek(file, -kPaletteBytes, SEEK_END) != 0) {
    std::fclose(file);
    return false;
  }
  std::memcpy(PcxHeader, header, sizeof header);
  for (long i = 0; i < kPaletteBytes; i++) palette[i] = NextByte(file);
  SetPalette(palette);
  std::fseek(file, kPcxPixels, SEEK_SET);
  const uint16_t last_col = h.Xmax > PAGE_WIDTH - 1 ? PAGE_WIDTH - 1 : h.Xmax;
  const uint16_t last_row = h.Ymax > PAGE_HEIGHT - 1 ? PAGE_HEIGHT - 1 : h.Ymax;
  DecodePcx(file, last_col, last_row, page);
  std::fclose(file);
  return true;
}

namespace {

// 640x480, 8 bits, uncompressed, bottom-up (positive height).
bool BmpSupported(const uint8_t* raw) {
  BmpHeaders h;
  std::memcpy(&h, raw, sizeof h);
  return h.Width == PAGE_WIDTH && h.Height == PAGE_HEIGHT && h.BitCount == 8 && h.Compression == 0;
}

// Where the pixels start: at bfOffBits when it lies at or after the colour table and the
// whole picture fits in the file before its end; at 1078 when it says 1078, a file cut
// short there reading FFh for what is missing, as ever. -1 for any other offset: the
// picture is refused.
long BmpPixelStart(const uint8_t* raw, long length) {
  BmpHeaders h;
  std::memcpy(&h, raw, sizeof h);
  if (h.PixelOffset == kBmpPixels) return kBmpPixels;
  if (h.PixelOffset < kBmpPixels || length < 0 || long(h.PixelOffset) > length - long(PAGE_SIZE))
    return -1;
  return long(h.PixelOffset);
}

}  // namespace

bool ReadBmp(const char* file_name, uint8_t* palette, uint8_t* page) {
  FILE* file = HostOpen(file_name, "rb");
  if (!file) return false;
  uint8_t headers[sizeof(BmpHeaders)] = {};
  const bool whole = std::fread(headers, 1, sizeof headers, file) == sizeof headers;
  const long pixels =
      whole && BmpSupported(headers) ? BmpPixelStart(headers, FileLength(file)) : -1;
  if (pixels < 0) {
    std::fclose(file);
    return false;
  }
  std::fseek(file, kBmpColorTable, SEEK_SET);
  for (int i = 0; i < 256; i++) {
    const uint8_t blue = NextByte(file), green = NextByte(file), red = NextByte(file);
    NextByte(file);  // reserved
    palette[3 * i] = red;
    palette[3 * i + 1] = green;
    palette[3 * i + 2] = blue;
  }
  SetPalette(palette);
  std::fseek(file, pixels, SEEK_SET);
  // A row at a time; what the file lacks reads FFh, as a byte past its end does.
  for (int y = PAGE_HEIGHT - 1; y >= 0; y--) {
    uint8_t* row = page + long(y) * PAGE_WIDTH;
    const size_t got = std::fread(row, 1, PAGE_WIDTH, file);
    std::memset(row + got, 0xFF, PAGE_WIDTH - got);
  }
  std::fclose(file);
  return true;
}
