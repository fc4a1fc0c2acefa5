// Map and tile group files built byte by byte from the file layout, independently of
// the editor's own records, and a snapshot of what loading may change.
#pragma once
#include <cstring>
#include <string>

#include "editor/files.h"
#include "editor/state.h"
#include "editor_fixture.h"

namespace editor_test {

constexpr size_t kMapHeaderBytes = 1256, kTileHeaderBytes = 438, kCellBytes = 9;

// A tile group: a signature, MaxTile, colours 0..131 from `seed`, then `tiles` tiles of
// 256 bytes each (column by column, as in the file).
inline Bytes TileGroupBytes(int tiles, uint8_t seed, int announced = -1) {
  Bytes b(kTileHeaderBytes + 256 * size_t(tiles));
  memcpy(b.data(), "Tile group for a test", 21);
  PutU16(b, 40, uint16_t(announced < 0 ? tiles : announced));
  for (size_t i = 0; i < 396; i++) b[42 + i] = uint8_t(seed + i * 5);
  for (size_t i = kTileHeaderBytes; i < b.size(); i++) b[i] = uint8_t(i * 13 + seed);
  return b;
}

// The bytes of one cell in the file.
inline void PutCell(Bytes& b, size_t at, uint16_t layer0, uint16_t layer1, uint8_t galsu,
                    uint32_t event) {
  PutU16(b, at, layer0);
  PutU16(b, at + 2, layer1);
  b[at + 4] = galsu;
  for (int k = 0; k < 4; k++) b[at + 5 + k] = uint8_t(event >> (8 * k));
}

inline _MAP CellPattern(int x, int y, uint8_t seed) {
  return _MAP{{uint16_t(x * 7 + y + seed), uint16_t(x + y * 11 + 2 * seed)},
              uint8_t((x + y + seed) & 1),
              uint32_t(0x01000000u * seed + uint32_t(x) * 1000u + uint32_t(y))};
}

inline bool SameCell(const _MAP& a, const _MAP& b) { return memcmp(&a, &b, sizeof a) == 0; }

// A map file of max_x x max_y cells naming `tile_name`: every carried field and the
// bytes behind the name filled, colours 0..131 as in a tile group of the same seed,
// cells after CellPattern.
inline Bytes MapBytes(int max_x, int max_y, const char* tile_name, uint8_t seed) {
  Bytes b(kMapHeaderBytes + kCellBytes * size_t(max_x) * size_t(max_y));
  memcpy(b.data(), "Map Editer File!!", 18);
  for (size_t i = 18; i < 40; i++) b[i] = uint8_t(0xC0 + i);
  const Bytes group = TileGroupBytes(0, seed);
  memcpy(&b[40], &group[42], 396);
  PutU16(b, 436, uint16_t(max_x));
  PutU16(b, 438, uint16_t(max_y));
  for (size_t i = 440; i < 455; i++) b[i] = uint8_t(0x60 + i);  // behind the NUL
  memcpy(&b[440], tile_name, strlen(tile_name) + 1);
  for (size_t i = 455; i < kMapHeaderBytes; i++) b[i] = uint8_t(i * 3 + seed);
  size_t at = kMapHeaderBytes;
  for (int x = 0; x < max_x; x++)
    for (int y = 0; y < max_y; y++, at += kCellBytes) {
      const _MAP c = CellPattern(x, y, seed);
      PutCell(b, at, c.TileNum[0], c.TileNum[1], c.Galsu, c.ExecuteEvent);
    }
  return b;
}

// Everything Save and Load may change, for comparing before and after.
struct Snapshot {
  Bytes header, tile_header, palette, tiles, cells;
  explicit Snapshot() {
    header.assign(reinterpret_cast<const uint8_t*>(&MapHeader),
                  reinterpret_cast<const uint8_t*>(&MapHeader + 1));
    tile_header.assign(reinterpret_cast<const uint8_t*>(&TileHeader),
                       reinterpret_cast<const uint8_t*>(&TileHeader + 1));
    palette.assign(Palette, Palette + 768);
    for (int t = 0; t < TILE_COUNT; t++)
      tiles.insert(tiles.end(), TileImage[t], TileImage[t] + 256);
    cells.assign(reinterpret_cast<const uint8_t*>(Map),
                 reinterpret_cast<const uint8_t*>(Map) + sizeof Map);
  }
  bool operator==(const Snapshot&) const = default;
};

// Starts the editor's state the way start-up does: a tile group read and a 40 x 30 map.
inline void StartWithTileGroup(const char* name, int tiles, uint8_t seed) {
  WriteBytes(name, TileGroupBytes(tiles, seed));
  memset(MapHeader.TileFileName, 0, sizeof MapHeader.TileFileName);
  memcpy(MapHeader.TileFileName, name, strlen(name));
  ASSERT_TRUE(ReadTileGroupFile());
  MapHeader.MaxX = 40;
  MapHeader.MaxY = 30;
}

}  // namespace editor_test
