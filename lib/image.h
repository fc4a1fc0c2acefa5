// PCX and BMP picture loaders: a 640x480 picture into a Page, its colours into a Palette
// and onto the display.
#pragma once
#include <cstdint>

namespace tov {
extern uint8_t PcxHeader[128];
}  // namespace tov

// Both return false, changing neither Page nor Palette nor DAC, when the file does not
// open or is not a picture they handle.
[[nodiscard]] bool ReadPcx(const char* file_name, uint8_t* palette, uint8_t* page);
[[nodiscard]] bool ReadBmp(const char* file_name, uint8_t* palette, uint8_t* page);
