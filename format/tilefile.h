// The tile group file: the 438-byte header, then MaxTile tiles of 256 bytes, each stored
// column by column (byte c * 16 + r is the pixel of column c, row r). Tiles in memory
// are row by row, so reading and writing transpose them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "format/records.h"

constexpr size_t TILE_FILE_MAX = sizeof(_TILEHEADER) + size_t(TILE_BYTES) * TILE_COUNT;
static_assert(TILE_FILE_MAX == 438 + 256 * 1000);

enum class TileProblem { None, ShortHeader, TooMany, ShortTiles };
const char* TileProblemText(TileProblem problem);

// What makes a tile group unusable: a header cut short, more than 1000 tiles, tiles
// missing.
TileProblem CheckTileFile(const uint8_t* data, size_t size);
size_t TileFileBytes(const _TILEHEADER& header);

void ReadTileHeader(const uint8_t* data, _TILEHEADER& header);
// Tile t of checked bytes as a row-major bitmap of 256 bytes.
void ReadTile(const uint8_t* data, int t, uint8_t* tile);
void WriteTileHeader(const _TILEHEADER& header, uint8_t* out);
// Stores the row-major bitmap as tile t of the file in out.
void WriteTile(const uint8_t* tile, int t, uint8_t* out);
