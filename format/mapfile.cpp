// The map file layout.
#include "format/mapfile.h"

#include <cstring>

// Converts between the bytes of a map file and a header plus a cell grid in memory. The readers
// take no size and test nothing, so CheckMapFile has to return None for the same bytes first.
// Columns are packed in the file but may be longer in the grid, so both directions copy one column
// at a time.
const char* MapProblemText(MapProblem problem) {
  switch (problem) {
    case MapProblem::None: return "a map file";
    case MapProblem::ShortHeader: return "shorter than the 1256-byte map header";
    case MapProblem::BadSize: return "map size outside 1..150";
    case MapProblem::ShortCells: return "shorter than its cells (1256 + 9 x MaxX x MaxY bytes)";
    case MapProblem::NoTileName: return "tile group name has no NUL in its 15 bytes";
  }
  return "unknown";
}

size_t MapFileBytes(const _MAPHEADER& header) {
  return sizeof header + sizeof(_MAP) * size_t(header.MaxX) * header.MaxY;
}

MapProblem CheckMapFile(const uint8_t* data, size_t size) {
  if (size < sizeof(_MAPHEADER)) return MapProblem::ShortHeader;
  _MAPHEADER header;
  ReadMapHeader(data, header);
  if (header.MaxX < 1 || header.MaxX > MAP_SIZE || header.MaxY < 1 || header.MaxY > MAP_SIZE)
    return MapProblem::BadSize;
  // The size is computed only once both dimensions are known to be in range; a 2 x 3 map needs
  // 1256 + 54 = 1310 bytes, and a longer file passes too.
  if (size < MapFileBytes(header)) return MapProblem::ShortCells;
  if (!std::memchr(header.TileFileName, 0, sizeof header.TileFileName))
    return MapProblem::NoTileName;
  return MapProblem::None;
}

void ReadMapHeader(const uint8_t* data, _MAPHEADER& header) {
  std::memcpy(&header, data, sizeof header);
}

void ReadMapCells(const uint8_t* data, const _MAPHEADER& header, _MAP* cells,
                  size_t column_stride) {
  const uint8_t* in = data + sizeof header;
  for (int x = 0; x < header.MaxX; x++) {
    // With MaxY 3 and a stride of 150, column 2 lands in cells 300 to 302, and cells 303 to 449
    // are not written.
    std::memcpy(cells + size_t(x) * column_stride, in, sizeof(_MAP) * header.MaxY);
    in += sizeof(_MAP) * header.MaxY;
  }
}

size_t WriteMapFile(const _MAPHEADER& header, const _MAP* cells, size_t column_stride,
                    uint8_t* out) {
  uint8_t* at = out;
  std::memcpy(at, &header, sizeof header);
  at += sizeof header;
  for (int x = 0; x < header.MaxX; x++) {
    std::memcpy(at, cells + size_t(x) * column_stride, sizeof(_MAP) * header.MaxY);
    at += sizeof(_MAP) * header.MaxY;
  }
  return size_t(at - out);
}

void StampMapHeader(_MAPHEADER& header, const uint8_t* colours) {
  std::memcpy(header.code, MAP_SIGNATURE, sizeof MAP_SIGNATURE);
  std::memcpy(header.PaletteData, colours, sizeof header.PaletteData);
}

bool MapTileName(const _MAPHEADER& header, char (&name)[sizeof header.TileFileName]) {
  // On false, name is left untouched.
  if (!std::memchr(header.TileFileName, 0, sizeof header.TileFileName)) return false;
  std::memcpy(name, header.TileFileName, sizeof name);
  return true;
}
