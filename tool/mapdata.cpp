// Whole map and tile group files, through the format's checks and layouts.
#include "tool/mapdata.h"

#include <limits.h>

#include <cstdio>
#include <cstring>

#include "format/mapfile.h"
#include "format/tilefile.h"
#include "platform/hostfs/names.h"
#include "tool/refusal.h"

// Turns the raw bytes of map and tile group files into MapData and TileData, and back. Parsing
// keeps a fixed order: format check, header, a vector sized from that header, the records, then
// the leftover bytes. The check has to come first because the read calls get a bare pointer and no
// length. Writing takes its sizes from the header again. TileGroupBeside links the two kinds by
// finding the group a map names.
bool IsTileGroup(const std::string& file, const Bytes& bytes) {
  if (CheckTileFile(bytes.data(), bytes.size()) != TileProblem::None) return false;
  // Bytes can pass both checks; the extension then decides, and without .til they count as a map.
  return HasExtension(file, ".til") || CheckMapFile(bytes.data(), bytes.size()) != MapProblem::None;
}

MapData ParseMap(const std::string& file, const Bytes& bytes) {
  if (IsTileGroup(file, bytes)) Refuse(file, "is a tile group, not a map");
  const MapProblem problem = CheckMapFile(bytes.data(), bytes.size());
  if (problem != MapProblem::None) Refuse(file, MapProblemText(problem));
  MapData map;
  ReadMapHeader(bytes.data(), map.header);
  map.cells.resize(size_t(map.header.MaxX) * map.header.MaxY);
  ReadMapCells(bytes.data(), map.header, map.cells.data(), map.header.MaxY);
  map.after.assign(bytes.begin() + long(MapFileBytes(map.header)), bytes.end());
  return map;
}

MapData LoadMap(const std::string& path) { return ParseMap(path, ReadFileBytes(path)); }

Bytes MapBytes(const MapData& map) {
  // The buffer is sized from the header but filled from the vector, so code that changes MaxX or
  // MaxY must resize cells to match.
  Bytes out(MapFileBytes(map.header));
  WriteMapFile(map.header, map.cells.data(), map.header.MaxY, out.data());
  out.insert(out.end(), map.after.begin(), map.after.end());
  return out;
}

TileData ParseTiles(const std::string& file, const Bytes& bytes) {
  const TileProblem problem = CheckTileFile(bytes.data(), bytes.size());
  if (problem != TileProblem::None) Refuse(file, TileProblemText(problem));
  TileData tiles;
  ReadTileHeader(bytes.data(), tiles.header);
  tiles.tiles.resize(tiles.header.MaxTile);
  for (int t = 0; t < tiles.header.MaxTile; t++) ReadTile(bytes.data(), t, tiles.tiles[t].data());
  tiles.after.assign(bytes.begin() + long(TileFileBytes(tiles.header)), bytes.end());
  return tiles;
}

TileData LoadTiles(const std::string& path) { return ParseTiles(path, ReadFileBytes(path)); }

Bytes TileBytes(const TileData& tiles) {
  Bytes out(TileFileBytes(tiles.header));
  WriteTileHeader(tiles.header, out.data());
  // Runs to MaxTile, not to the vector's size, so tiles must hold at least MaxTile bitmaps.
  for (int t = 0; t < tiles.header.MaxTile; t++) WriteTile(tiles.tiles[t].data(), t, out.data());
  out.insert(out.end(), tiles.after.begin(), tiles.after.end());
  return out;
}

std::string TileGroupName(const _MAPHEADER& header) {
  return std::string(header.TileFileName, strnlen(header.TileFileName, sizeof header.TileFileName));
}

bool OutsideNamesAllowed = false;

bool TileGroupOutside(const MapData& map) {
  return !NameStaysInside(TileGroupName(map.header).c_str());
}

std::string TileGroupBeside(const std::string& map_path, const MapData& map) {
  if (TileGroupOutside(map) && !OutsideNamesAllowed) return "";
  const std::string folder = FolderOf(map_path), name = TileGroupName(map.header);
  char path[PATH_MAX];
  std::string first;
  for (int pick = 0; HostMatchIn(folder.c_str(), name.c_str(), pick, path, sizeof path); pick++) {
    // The next pick overwrites path, so the first match is copied; it is the answer when no
    // candidate passes, even if it could not be opened.
    if (first.empty()) first = path;
    FILE* f = OpenRegularFile(path, "rb");
    if (!f) continue;
    // Being static, the buffer stays off the stack but is shared by all calls, so two must not run
    // at once.
    static uint8_t bytes[TILE_FILE_MAX];  // what the editor's load reads of it
    const size_t size = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    if (CheckTileFile(bytes, size) == TileProblem::None) return path;
  }
  return first;
}
