// Page key codes (KeyboardEvent.code, US layout) to PC scan codes (set 1).
#pragma once
#include <cstdint>

// Writes the bytes for pressing or releasing `code` (E0h first for extended keys) and
// returns how many (0: the PC keyboard has no such key).
int WebScanBytes(const char* code, bool down, uint8_t bytes[2]);
