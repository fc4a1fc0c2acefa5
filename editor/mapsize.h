// Map size and scrolling: each operation makes its whole step of GAISU cells or nothing.
#pragma once
#include <cstdint>

void MapXlenPlus(uint8_t GAISU);
void MapYlenPlus(uint8_t GAISU);
void MapXlenMinus(uint8_t GAISU);
void MapYlenMinus(uint8_t GAISU);
void MapLeftScroll(uint8_t GAISU);
void MapRightScroll(uint8_t GAISU);
void MapUpScroll(uint8_t GAISU);
void MapDownScroll(uint8_t GAISU);
