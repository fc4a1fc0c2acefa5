// Builders of tile group and map files, for the seed corpora and for the files that the
// map loader's target keeps beside the map it loads.
#pragma once
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A tile group announcing `announced` tiles and holding `stored` of them; tile t, pixel i
// is (seed + 7t + i) mod 256, its colours (seed + i) mod 256.
Bytes TileGroupFile(int announced, int stored, uint8_t seed);

// A map of max_x by max_y cells naming tile_file (up to 15 bytes copied as they are, so a
// 15-character name has no NUL), holding `stored` cells (all of them when negative).
Bytes MapFile(int max_x, int max_y, const char* tile_file, int stored, uint8_t seed);
