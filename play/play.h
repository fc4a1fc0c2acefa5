// Walking a map as a game shows it: both layers on the whole screen, a walker moved by the
// arrow keys, walls, events, night, and fades. The caller has read the map and set the
// display mode; Play takes the timer and the keyboard for as long as it runs.
#pragma once
#include <cstdint>

#include "format/records.h"

struct PlayWorld {
  const _MAP (*cells)[MAP_SIZE] = nullptr;  // cells[x][y], as the editor keeps them
  int width = 0, height = 0;                // the map's size in cells
  uint8_t* const* tiles = nullptr;          // 256 bytes a tile, row-major
  int tile_count = 0;                       // tiles of the group; higher numbers show colour 0
  const uint8_t* palette = nullptr;         // 768 bytes, 8 bits a component
  const uint8_t* walker = nullptr;          // 16x16 in the cursor format, 255 transparent
};

// The built-in walker: a small figure in colours 255 and 254.
extern const uint8_t PLAY_WALKER[256];

// True for a cell the walker may stand on (inside the map, attribute not 1).
[[nodiscard]] bool PlayEnterable(const PlayWorld& world, int x, int y);
// The first enterable cell in reading order; false when there is none.
[[nodiscard]] bool PlayFirstStart(const PlayWorld& world, int* x, int* y);
// The enterable cell nearest to (x, y) (the first in reading order among the nearest);
// false when there is none.
[[nodiscard]] bool PlayNearestStart(const PlayWorld& world, int* x, int* y);

// Fades in, walks until Escape, fades out (the screen ends black). Starts on (x, y),
// which must be enterable.
void Play(const PlayWorld& world, int x, int y);
