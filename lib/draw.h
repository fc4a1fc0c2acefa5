// Drawing primitives on Pages (640x480 bytes, pixel (x, y) at y*640 + x). Pixels outside
// the Page are dropped; inside it every primitive does exactly what it says.
#pragma once
#include <cstdint>
#include "platform/machine/bios.h"

constexpr int PAGE_WIDTH = kScreenWidth;  // a Page is one screen of mode 101h
constexpr int PAGE_HEIGHT = kScreenHeight;
constexpr int PAGE_SIZE = PAGE_WIDTH * PAGE_HEIGHT;

void PutPixel(int16_t x, int16_t y, uint8_t color, uint8_t* page);
uint8_t GetPixel(int16_t x, int16_t y, const uint8_t* page);
void PutLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color, uint8_t* page);
void PutBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color, uint8_t* page);
void PutFillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color, uint8_t* page);
void ClearPage(uint8_t color, uint8_t* page);
void StockBlock(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t color, uint8_t* page);
void Selopan(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const uint8_t* table, uint8_t* page);
