/*
 * Paints 16x16 tiles of palette indices in place and supplies the noise and masks that vary them.
 * Texture overwrites the whole tile, so shapes go on after it. Disc and Digit draw through Fill
 * and Frame through Line; both clip each pixel, so shapes may hang over the tile's edge. Nothing
 * is kept between calls, so equal arguments give equal pixels.
 */
#include "tools/tile_paint.h"

#include <cstdlib>

uint32_t Hash(int x, int y, int seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

void Texture(Tile& t, int first, int lo, int hi, int seed, int calm) {
  const int mid = (lo + hi) / 2;
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) {
      const uint32_t h = Hash(x, y, seed);
      // The low part of the hash decides whether the pixel is calm, the bits from 8 up pick its
      // shade. With lo 2 and hi 5, mid is 3 and the others spread over 2..5.
      const int shade = int(h % 100) < calm ? mid : lo + int((h >> 8) % uint32_t(hi - lo + 1));
      t.px[y][x] = uint8_t(first + shade);
    }
}

void Fill(Tile& t, int x0, int y0, int x1, int y1, uint8_t colour) {
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++)
      if (x >= 0 && x < 16 && y >= 0 && y < 16) t.px[y][x] = colour;
}

void Frame(Tile& t, int x0, int y0, int x1, int y1, uint8_t colour) {
  Line(t, x0, y0, x1, y0, colour);
  Line(t, x0, y1, x1, y1, colour);
  Line(t, x0, y0, x0, y1, colour);
  Line(t, x1, y0, x1, y1, colour);
}

void Line(Tile& t, int x0, int y0, int x1, int y1, uint8_t colour) {
  // Bresenham's algorithm: dy is kept negative, so one error term serves all directions, and a
  // round that steps both x and y moves diagonally.
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    if (x0 >= 0 && x0 < 16 && y0 >= 0 && y0 < 16) t.px[y0][x0] = colour;
    if (x0 == x1 && y0 == y1) return;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Disc(Tile& t, int cx, int cy, int radius, uint8_t colour) {
  for (int y = cy - radius; y <= cy + radius; y++)
    for (int x = cx - radius; x <= cx + radius; x++)
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius + radius)
        Fill(t, x, y, x, y, colour);
}

void Digit(Tile& t, int d, int x, int y, uint8_t colour) {
  // Rows of 3 bits, MSB left.
  static const uint8_t font[10][5] = {
      {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
      {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
  for (int r = 0; r < 5; r++)
    for (int c = 0; c < 3; c++)
      if (font[d][r] & (4 >> c))
        Fill(t, x + 2 * c, y + 2 * r, x + 2 * c + 1, y + 2 * r + 1, colour);
}

bool InSecond(int kind, int x, int y, int seed) {
  // Edges vary along their own length, corners by x + y; depth is 4 to 6 pixels.
  const int wobble = int(Hash(kind < 4 ? (kind % 2 ? y : x) : x + y, 0, seed) % 3) - 1;
  const int n = 5 + wobble;  // depth of the second terrain from its edge
  const bool north = y<n, south = y> 15 - n, west = x<n, east = x> 15 - n;
  switch (kind) {
    case 0: return north;
    case 1: return east;
    case 2: return south;
    case 3: return west;
    case 4: return north && east;
    case 5: return south && east;
    case 6: return south && west;
    case 7: return north && west;
    case 8: return north || east;
    case 9: return south || east;
    case 10: return south || west;
    default: return north || west;
  }
}
