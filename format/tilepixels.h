// How the work area draws a cell, pixel for pixel, for every program that shows maps:
// the ink colour, the checker for tile numbers without a tile buffer, the grid's pixels
// and the attribute marker.
#pragma once
#include <cstdint>

#include "format/records.h"

constexpr uint8_t INK = 255;  // lines, texts, grid and markers

// Drawn for a cell whose tile number has no tile buffer (1000 or more, from a map file):
// a checker of 4x4 squares in colours 255 and 0.
struct MissingTile {
  uint8_t pixels[TILE_BYTES];
  constexpr MissingTile() : pixels{} {
    for (int i = 0; i < TILE_BYTES; i++) pixels[i] = ((i / 16 / 4 + i % 16 / 4) % 2) ? 0 : INK;
  }
};
inline constexpr MissingTile MISSING_TILE;

// The grid draws a line along the left and the top edge of every cell.
constexpr bool GridPixel(int x, int y) { return x == 0 || y == 0; }
// A cell whose attribute is exactly 1 shows an 8x8 square in its middle.
constexpr int MARKER_FIRST = 4, MARKER_LAST = 11;
constexpr bool MarkerPixel(int x, int y) {
  return x >= MARKER_FIRST && x <= MARKER_LAST && y >= MARKER_FIRST && y <= MARKER_LAST;
}
constexpr bool Marked(uint8_t galsu) { return galsu == 1; }
