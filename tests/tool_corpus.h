// Map and tile group files that use every byte of their layouts: random header bytes
// (also after the NULs of the texts, and in the carried fields), sizes from 1 to 150,
// every tile number 0..65535, every attribute value, the edge values of events, bytes
// after the last cell or tile, and tile groups of 0 to 1000 tiles.
#pragma once
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace corpus {

using Bytes = std::vector<uint8_t>;

struct File {
  std::string name;  // a DOS name
  Bytes bytes;
};

inline void Put16(Bytes& b, size_t at, unsigned v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; k++) b[at + k] = uint8_t(v >> (8 * k));
}

constexpr uint32_t kEvents[] = {0, 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};

// A map of w x h cells naming `tiles` (followed by a NUL and random bytes); cell k
// (in file order) holds layer0 = first_tile + 2k, layer1 = first_tile + 2k + 1 (mod
// 65536), attribute k mod 256 and the edge events in turn, random ones between.
inline File Map(const std::string& name, int w, int h, const std::string& tiles,
                unsigned first_tile, size_t after, uint32_t seed) {
  std::mt19937 random(seed);
  const size_t cells = size_t(w) * h;
  Bytes b(1256 + 9 * cells + after);
  for (auto& byte : b) byte = uint8_t(random());
  Put16(b, 436, unsigned(w));
  Put16(b, 438, unsigned(h));
  std::memcpy(&b[440], tiles.c_str(), tiles.size() + 1);  // NUL, then the random bytes stay
  for (size_t k = 0; k < cells; k++) {
    const size_t at = 1256 + 9 * k;
    Put16(b, at, (first_tile + 2 * k) & 0xFFFF);
    Put16(b, at + 2, (first_tile + 2 * k + 1) & 0xFFFF);
    b[at + 4] = uint8_t(k);
    if (k % 3 == 0) Put32(b, at + 5, kEvents[(k / 3) % 5]);
  }
  return {name, b};
}

// A tile group of n tiles of random pixels 0..255 with a random header and `after`
// bytes after the last tile.
inline File Tiles(const std::string& name, int n, size_t after, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes b(438 + 256 * size_t(n) + after);
  for (auto& byte : b) byte = uint8_t(random());
  Put16(b, 40, unsigned(n));
  return {name, b};
}

// The maps, each with the tile group it names.
struct Case {
  File map, tiles;
};

inline std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Two 150 x 150 maps hold every tile number 0..65535 between them.
  cases.push_back({Map("FULLA.MAP", 150, 150, "FULL.TIL", 0, 0, 1), Tiles("FULL.TIL", 1000, 0, 2)});
  cases.push_back(
      {Map("FULLB.MAP", 150, 150, "FULL.TIL", 45000, 3, 3), Tiles("FULL.TIL", 1000, 0, 2)});
  cases.push_back({Map("ONE.MAP", 1, 1, "NONE.TIL", 7, 0, 4), Tiles("NONE.TIL", 0, 0, 5)});
  cases.push_back({Map("TALL.MAP", 1, 150, "T1.TIL", 65500, 1, 6), Tiles("T1.TIL", 1, 0, 7)});
  cases.push_back({Map("WIDE.MAP", 150, 1, "T10.TIL", 100, 0, 8), Tiles("T10.TIL", 10, 5, 9)});
  cases.push_back({Map("ODD.MAP", 37, 93, "T11.TIL", 999, 1000, 10), Tiles("T11.TIL", 11, 1, 11)});
  cases.push_back({Map("EDIT.MAP", 40, 30, "T150.TIL", 0, 0, 12), Tiles("T150.TIL", 150, 0, 13)});
  // A tile group name of 14 bytes, so its NUL is the last byte of the field.
  cases.push_back(
      {Map("LONG.MAP", 2, 3, "ABCDEFGH12.TIL", 3, 0, 14), Tiles("ABCDEFGH12.TIL", 3, 0, 15)});
  return cases;
}

}  // namespace corpus
