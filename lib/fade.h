// Timed palette fades and colour remap tables.
#pragma once
#include <cstdint>

void FadeIn(uint8_t speed, uint8_t from, uint8_t to, const uint8_t* fade_palette);
void FadeOut(uint8_t speed, uint8_t from, uint8_t to, const uint8_t* fade_palette);
void CreateColorTable(const uint8_t* palette, uint8_t red, uint8_t green, uint8_t blue,
                      uint8_t percent, uint8_t* table);
