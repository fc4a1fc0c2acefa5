// Fuzz target: the PCX loader. The input is the PCX file. The model decodes it the way the
// loader is meant to: colours from the last 768 bytes, Xmax and Ymax cut to 639 and 479,
// runs written to consecutive Page bytes and dropped past the Page's end, FFh read past
// the end of the file.
#include "lib/image.h"
#include "tests/fuzz/fuzz_picture.h"

namespace {

bool PcxModel(const uint8_t* data, size_t size, uint8_t* palette, uint8_t* page) {
  if (size < 128 + 768) return false;  // whether such a stub is a picture is the loader's call
  for (int i = 0; i < 768; i++) palette[i] = data[size - 768 + i];
  const unsigned last_x = data[8] | data[9] << 8, last_y = data[10] | data[11] << 8;
  const unsigned max_x = last_x > 639 ? 639 : last_x, max_y = last_y > 479 ? 479 : last_y;
  size_t at = 128;
  unsigned x = 0, y = 0;
  while (y <= max_y) {
    const uint8_t b = FileByte(data, size, at++);
    if (b >= 0xC0) {
      const uint8_t v = FileByte(data, size, at++);
      for (unsigned k = 0; k < (b & 0x3Fu); k++) {
        const size_t to = size_t(y) * 640 + x + k;
        if (to < kPageBytes) page[to] = v;
      }
      x += b & 0x3F;
    } else {
      page[size_t(y) * 640 + x] = b;
      x++;
    }
    if (x > max_x) x = 0, y++;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunPictureTarget("PICTURE.PCX", ReadPcx, PcxModel, data, size);
  return 0;
}
