// A map file and a tile group file held whole by the tool: the header, the cells or
// tiles, and whatever bytes follow them, so that writing gives back every byte read.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "format/records.h"
#include "tool/hostfiles.h"

struct MapData {
  _MAPHEADER header{};
  std::vector<_MAP> cells;  // column after column: cell (x, y) at x * MaxY + y
  Bytes after;              // bytes after the last cell
  _MAP& At(int x, int y) { return cells[size_t(x) * header.MaxY + y]; }
  const _MAP& At(int x, int y) const { return cells[size_t(x) * header.MaxY + y]; }
};

using TileBitmap = std::array<uint8_t, TILE_BYTES>;  // row-major
struct TileData {
  _TILEHEADER header{};
  std::vector<TileBitmap> tiles;  // MaxTile of them
  Bytes after;                    // bytes after the last tile
};

// Bytes a tile group file holds where a map is expected: a usable tile group named .TIL,
// or one that is not a usable map.
bool IsTileGroup(const std::string& file, const Bytes& bytes);
// Takes the bytes as the editor's load would; refuses what it would refuse, naming file.
MapData ParseMap(const std::string& file, const Bytes& bytes);
MapData LoadMap(const std::string& path);
Bytes MapBytes(const MapData& map);

TileData ParseTiles(const std::string& file, const Bytes& bytes);
TileData LoadTiles(const std::string& path);
Bytes TileBytes(const TileData& tiles);

// The tile group a map names, looked up beside the map as the editor's load looks it up:
// of the files that differ only in case, the first usable one (the exact name first, then
// byte order), else the first there is; "" when there is none, or when the name is
// absolute or leaves the map's folder and OutsideNamesAllowed is not set.
std::string TileGroupBeside(const std::string& map_path, const MapData& map);
// True when the map's tile group name is absolute or leaves the map's folder.
bool TileGroupOutside(const MapData& map);
// --allow-outside: such names are followed too.
extern bool OutsideNamesAllowed;
// The NUL-terminated tile group name of the header (its first 15 bytes at most).
std::string TileGroupName(const _MAPHEADER& header);
