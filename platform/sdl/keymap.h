// Host keys to the scan codes (set 1) a PC keyboard sends on port 60h.
#pragma once
#include <SDL_scancode.h>
#include <cstdint>

// The bytes for pressing (`down`) or releasing a key: E0h first for an extended key,
// bit 7 set on release. Returns how many bytes were written to `bytes` (0: no such key).
int PcScanBytes(SDL_Scancode key, bool down, uint8_t bytes[2]);
