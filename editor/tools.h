// Map drawing tools: screen pixels to cells of the view, cells of the active layer.
#pragma once
#include <cstdint>

void TilePixel(int x, int y, uint8_t tile);
void TileLine(int x, int y, int x2, int y2, uint8_t tile);
void TileBox(int px, int py, int nx, int ny, uint8_t tile);
void TileFillBox(int px, int py, int nx, int ny, uint8_t tile);
void TileCucul(int x, int y, uint8_t mouse);
void TileWeapon(int x, int y, uint8_t Weapon);
