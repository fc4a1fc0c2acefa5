// The palette file, the display palette (VGA DAC) and the wait for vertical retrace.
#pragma once
#include <cstdint>

// Reads the first 768 bytes of the file into palette. Returns false, leaving palette
// unchanged, when the file does not open or is shorter than 768 bytes.
[[nodiscard]] bool ReadPalette(const char* file_name, uint8_t* palette);
void SetPalette(const uint8_t* palette);  // 256 entries, each component / 4
void WaitSnow();                          // returns at the start of a vertical retrace
