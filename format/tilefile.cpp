// The tile group file layout.
#include "format/tilefile.h"

#include <cstring>

// Converts between the bytes of a tile group file and row-major bitmaps, one tile per call. The
// readers test nothing, so the bytes must pass CheckTileFile first, and t must stay within
// 0..MaxTile - 1.
const char* TileProblemText(TileProblem problem) {
  switch (problem) {
    case TileProblem::None: return "a tile group file";
    case TileProblem::ShortHeader: return "shorter than the 438-byte tile group header";
    case TileProblem::TooMany: return "more than 1000 tiles";
    case TileProblem::ShortTiles: return "shorter than its tiles (438 + 256 x MaxTile bytes)";
  }
  return "unknown";
}

size_t TileFileBytes(const _TILEHEADER& header) {
  return sizeof header + size_t(TILE_BYTES) * header.MaxTile;
}

TileProblem CheckTileFile(const uint8_t* data, size_t size) {
  if (size < sizeof(_TILEHEADER)) return TileProblem::ShortHeader;
  _TILEHEADER header;
  ReadTileHeader(data, header);
  if (header.MaxTile > TILE_COUNT) return TileProblem::TooMany;
  // MaxTile 0 is accepted, so a bare 438-byte header passes.
  if (size < TileFileBytes(header)) return TileProblem::ShortTiles;
  return TileProblem::None;
}

void ReadTileHeader(const uint8_t* data, _TILEHEADER& header) {
  std::memcpy(&header, data, sizeof header);
}

void ReadTile(const uint8_t* data, int t, uint8_t* tile) {
  // Tile 2 starts at byte 438 + 512 = 950.
  const uint8_t* in = data + sizeof(_TILEHEADER) + size_t(TILE_BYTES) * t;
  for (int c = 0; c < 16; c++)
    for (int r = 0; r < 16; r++) tile[r * 16 + c] = in[c * 16 + r];
}

void WriteTileHeader(const _TILEHEADER& header, uint8_t* out) {
  std::memcpy(out, &header, sizeof header);
}

void WriteTile(const uint8_t* tile, int t, uint8_t* out) {
  uint8_t* at = out + sizeof(_TILEHEADER) + size_t(TILE_BYTES) * t;
  // The inverse of ReadTile: tile[1], column 1 of row 0, goes to at[16]. The two buffers must not
  // overlap, or bytes would be overwritten before they are read.
  for (int c = 0; c < 16; c++)
    for (int r = 0; r < 16; r++) at[c * 16 + r] = tile[r * 16 + c];
}
