// Small deterministic painting helpers for the sample tiles: textures from a hash noise,
// shapes, edge masks for terrain transitions, and a tiny digit font.
#pragma once
#include <cstdint>

struct Tile {
  uint8_t px[16][16];  // [row][column], palette indices
};

// A repeatable pseudo-random number for pixel (x, y) of texture `seed`.
uint32_t Hash(int x, int y, int seed);

// Fills with shades first + lo .. first + hi of an 8-shade ramp, picked by the noise;
// `calm` (0..100) is the share of pixels that take the middle shade.
void Texture(Tile& t, int first, int lo, int hi, int seed, int calm);
void Fill(Tile& t, int x0, int y0, int x1, int y1, uint8_t colour);  // inclusive
void Frame(Tile& t, int x0, int y0, int x1, int y1, uint8_t colour);
void Line(Tile& t, int x0, int y0, int x1, int y1, uint8_t colour);
void Disc(Tile& t, int cx, int cy, int radius, uint8_t colour);
// Digit 0..9 in a 3x5 font scaled by 2, top-left at (x, y).
void Digit(Tile& t, int d, int x, int y, uint8_t colour);

// Transition masks: which pixels belong to the second terrain. Kinds 0..3 are edges
// (north, east, south, west), 4..7 outer corners (NE, SE, SW, NW: the second terrain
// only in that corner), 8..11 inner corners (the second terrain everywhere but the
// opposite corner). The border wobbles a little, driven by `seed`.
constexpr int TRANSITION_KINDS = 12;
bool InSecond(int kind, int x, int y, int seed);
