// The records of the map and tile group files: the cell, the map header and the tile
// group header, packed as they are stored (little-endian, no gaps), and the capacities
// of the grid and of the tile buffers.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct _MAP {
  uint16_t TileNum[2];    // tile number of layer 0 and layer 1
  uint8_t Galsu;          // attribute flag; 1 is marked on the screen
  uint32_t ExecuteEvent;  // event value, carried unchanged
};
struct _MAPHEADER {
  char code[40];                // signature text
  uint8_t PaletteData[132][3];  // colours 0..131, red, green, blue
  uint16_t MaxX, MaxY;          // map size in cells
  char TileFileName[15];        // NUL-terminated tile group file name
  uint8_t EneryMax;             // carried only
  char EneryFile[15][50];       // carried only
  uint8_t EneryDH[50];          // carried only
};
struct _TILEHEADER {
  char CODE[40];
  uint16_t MaxTile;
  uint8_t PaletteData[132][3];
};
#pragma pack(pop)
static_assert(sizeof(_MAP) == 9);
static_assert(offsetof(_MAP, Galsu) == 4 && offsetof(_MAP, ExecuteEvent) == 5);
static_assert(sizeof(_MAPHEADER) == 1256);
static_assert(offsetof(_MAPHEADER, PaletteData) == 40 && offsetof(_MAPHEADER, MaxX) == 436 &&
              offsetof(_MAPHEADER, MaxY) == 438 && offsetof(_MAPHEADER, TileFileName) == 440 &&
              offsetof(_MAPHEADER, EneryMax) == 455 && offsetof(_MAPHEADER, EneryFile) == 456 &&
              offsetof(_MAPHEADER, EneryDH) == 1206);
static_assert(sizeof(_TILEHEADER) == 438);
static_assert(offsetof(_TILEHEADER, MaxTile) == 40 && offsetof(_TILEHEADER, PaletteData) == 42);
// The records are copied to and from the files as they lie in memory.
static_assert(std::endian::native == std::endian::little);

constexpr int MAP_SIZE = 150;     // the grid is 150 x 150 cells
constexpr int TILE_COUNT = 1000;  // tile buffers
constexpr int TILE_BYTES = 256;   // one 16x16 tile
