// Fuzz target: the BMP loader. The input is the BMP file. The model reads it the way the
// loader is meant to: the colour table at 54 as blue, green, red, reserved; 480 rows of
// 640 pixels from bfOffBits, bottom row first; FFh read past the end of the file. The
// offset is 1078, or later with the whole picture in the file: a read file with any other
// is a fault.
#include "lib/image.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_picture.h"

namespace {

bool BmpModel(const uint8_t* data, size_t size, uint8_t* palette, uint8_t* page) {
  size_t offset = 0;
  for (int i = 3; i >= 0; i--) offset = offset * 256 + FileByte(data, size, 10 + size_t(i));
  if (offset != 1078 && (offset < 1078 || offset + 640 * 480 > size))
    FuzzFail("a BMP with its pixels outside the file was read");
  for (int i = 0; i < 256; i++) {
    palette[3 * i + 0] = FileByte(data, size, 54 + 4 * i + 2);
    palette[3 * i + 1] = FileByte(data, size, 54 + 4 * i + 1);
    palette[3 * i + 2] = FileByte(data, size, 54 + 4 * i + 0);
  }
  for (size_t row = 0; row < 480; row++) {
    for (size_t column = 0; column < 640; column++) {
      page[(479 - row) * 640 + column] = FileByte(data, size, offset + row * 640 + column);
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunPictureTarget("PICTURE.BMP", ReadBmp, BmpModel, data, size);
  return 0;
}
