// The sample tile group: its 132 colours, its 150 tiles and the tile numbers that the
// sample map is drawn with.
#pragma once
#include <cstdint>

#include "tools/tile_paint.h"

constexpr int SAMPLE_TILE_COUNT = 150;

// Tile numbers. Transitions take 12 tiles each, in the kinds of InSecond.
enum SampleTileNumber : uint16_t {
  GRASS = 0,  // 0..3 grass (0 is the quiet ground of a new map)
  SAND = 4,   // 4..6
  DIRT = 7,   // 7..9
  ROCK = 10,  // 10..12
  DEEP_WATER = 13,
  WATER = 14,
  WAVES = 15,
  SHORE = 16,       // 16..27 water with sand as the second terrain
  SAND_GRASS = 28,  // 28..39 sand with grass as the second terrain
  GRASS_DIRT = 40,  // 40..51 grass with dirt as the second terrain
  BRICK = 52,
  BRICK_OLD = 53,
  STONE_WALL = 54,
  STONE_OLD = 55,
  WALL_TOP = 56,
  WOOD_WALL = 57,
  BRICK_DOOR = 58,
  STONE_WINDOW = 59,
  PATH = 60,  // 60..75 cobbled path, + 1 north, 2 east, 4 south, 8 west links
  TREE = 76,
  BUSH = 77,
  FLOWERS = 78,
  BOULDER = 79,
  STUMP = 80,
  TALL_GRASS = 81,
  MUSHROOM = 82,
  FENCE = 83,
  WOOD_FLOOR = 84,
  BRIDGE_H = 85,
  BRIDGE_V = 86,
  STAIRS = 87,
  SNOW = 88,
  ICE = 89,
  LAVA = 90,
  LAVA_ROCK = 91,
  DIGIT = 92,        // 92..101 markers 0..9
  ARROW = 102,       // 102..109 arrows N, NE, E, SE, S, SW, W, NW
  SYMBOL = 110,      // 110..117 flag, cross, ring, star, diamond, plus, square, "!"
  DARK_GRASS = 118,  // 118..121
  CLIFF = 122,       // 122..125
  FIELD = 126,       // 126..129 crop rows
  FLOOR = 130,       // 130..149 coloured floor tiles, plain and chequered
};

// Colours 0..131, red, green, blue; colour 0 is black.
void SampleTilePalette(uint8_t out[132][3]);
// Draws tile t (0 .. SAMPLE_TILE_COUNT - 1).
void DrawSampleTile(int t, Tile& tile);
