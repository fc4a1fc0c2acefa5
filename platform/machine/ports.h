// I/O ports of the emulated PC: VGA DAC (3C8h/3C9h), input status (3DAh), timer chip
// (43h/40h), keyboard data (60h), interrupt controller (20h).
#pragma once
#include <cstdint>

uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);
