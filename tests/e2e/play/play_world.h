// Maps made for the player's tests: a tile group whose tiles show where their colour 0
// lies, a map larger than the screen with walls and events, and one smaller than it; the
// files written with the format's own writers.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "format/mapfile.h"
#include "format/records.h"
#include "format/tilefile.h"
#include "tests/e2e/run_program.h"

constexpr int kTestTiles = 6;

// Tile 0 is not blank, so a layer-1 tile 0 drawn shows; tiles 3 and 4 are mostly colour 0
// (see-through on layer 1).
inline uint8_t TestTilePixel(int t, int x, int y) {
  switch (t) {
    case 0: return (x + y) % 2 ? 3 : 0;
    case 1: return uint8_t(10 + (x * y) % 5);
    case 2: return uint8_t(20 + x % 3);
    case 3: return (x == 0 || y == 0 || x == 15 || y == 15) ? 30 : 0;
    case 4: return x == y ? 40 : 0;
    default: return uint8_t(50 + (x / 4 + y / 4) % 4);
  }
}

// Colour i of the group: distinct for every i < 132.
inline void TestColour(int i, uint8_t* rgb) {
  rgb[0] = uint8_t(i * 2);
  rgb[1] = uint8_t(255 - i);
  rgb[2] = uint8_t((i * 37) % 256);
}

inline Bytes TestTileGroup() {
  _TILEHEADER header{};
  std::memcpy(header.CODE, "test tiles", 10);
  header.MaxTile = kTestTiles;
  for (int i = 0; i < 132; i++) TestColour(i, header.PaletteData[i]);
  Bytes file(TileFileBytes(header));
  WriteTileHeader(header, file.data());
  for (int t = 0; t < kTestTiles; t++) {
    uint8_t tile[TILE_BYTES];
    for (int i = 0; i < TILE_BYTES; i++) tile[i] = TestTilePixel(t, i % 16, i / 16);
    WriteTile(tile, t, file.data());
  }
  return file;
}

struct TestMap {
  int width, height;
  std::vector<_MAP> cells;  // column after column, as the file keeps them
  _MAP& At(int x, int y) { return cells[size_t(x) * height + y]; }
  const _MAP& At(int x, int y) const { return cells[size_t(x) * height + y]; }
  bool Wall(int x, int y) const { return At(x, y).Galsu == 1; }
};

inline TestMap MakeTestMap(int width, int height) {
  TestMap map{width, height, std::vector<_MAP>(size_t(width) * height)};
  for (int x = 0; x < width; x++)
    for (int y = 0; y < height; y++) {
      _MAP& c = map.At(x, y);
      c.TileNum[0] = (x + y) % 3 ? 1 : 5;
      const int k = (x * 7 + y * 3) % 5;
      c.TileNum[1] = k == 0 ? 3 : k == 1 ? 4 : k == 2 ? 0 : k == 3 ? 5 : 0;
    }
  return map;
}

inline Bytes MapFileOf(const TestMap& map, const char* tiles) {
  _MAPHEADER header{};
  header.MaxX = uint16_t(map.width);
  header.MaxY = uint16_t(map.height);
  std::memcpy(header.TileFileName, tiles, std::strlen(tiles));
  uint8_t colours[396];
  for (int i = 0; i < 132; i++) TestColour(i, colours + 3 * i);
  StampMapHeader(header, colours);
  Bytes file(MapFileBytes(header));
  WriteMapFile(header, map.cells.data(), size_t(map.height), file.data());
  return file;
}
