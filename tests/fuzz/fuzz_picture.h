// The part the PCX and the BMP targets share: a Page and a Palette of exactly their size
// on the heap, filled with a pattern before every read, and the checks after it. A refused
// picture changes neither them nor the display's colours; a read one must match the
// target's own model of the format, which works on a copy of the Page as it was.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kPageBytes = 640 * 480;

using PictureReader = bool (*)(const char* file_name, uint8_t* palette, uint8_t* page);
// Fills palette (768 bytes) and page (as it stood before the read) the way the reader
// should have, or returns false when the model does not say (the reader's own choice).
using PictureModel = bool (*)(const uint8_t* data, size_t size, uint8_t* palette, uint8_t* page);

void RunPictureTarget(const char* name, PictureReader reader, PictureModel model,
                      const uint8_t* data, size_t size);

// Byte `at` of the file as a byte-wise reader sees it: FFh past the end.
inline uint8_t FileByte(const uint8_t* data, size_t size, size_t at) {
  return at < size ? data[at] : 0xFF;
}
