// Colour reduction of a true-colour sheet to the 132 tile colours, in the 6-bit levels
// the display shows (what the DAC takes), deterministically, with colour 0 fixed black.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

constexpr int REDUCED_COLOURS = 132;

struct Reduction {
  std::array<uint8_t, REDUCED_COLOURS * 3> levels{};  // 6-bit red, green, blue; entry 0 black
  std::vector<uint8_t> index_of;                      // the index chosen for each colour given
};

// colours: 6-bit (r << 12 | g << 6 | b), each with its count of pixels. Only the first
// `entries` (at most 132) are chosen; the others stay black and are never given.
Reduction ReduceColours(const std::vector<uint32_t>& colours, const std::vector<uint32_t>& counts,
                        int entries = REDUCED_COLOURS);
// The 8-bit value a palette file stores for a 6-bit level (it reads back as the level).
constexpr uint8_t LevelToByte(int level) { return uint8_t(level << 2 | level >> 4); }
