// The map file: the 1256-byte header, then MaxX x MaxY cells of 9 bytes, column after
// column. Reading checks what the editor needs before anything is taken; writing puts
// the header and the live cells, nothing else.
#pragma once
#include <cstddef>
#include <cstdint>

#include "format/records.h"

constexpr size_t MAP_FILE_MAX = sizeof(_MAPHEADER) + sizeof(_MAP) * MAP_SIZE * MAP_SIZE;
static_assert(MAP_FILE_MAX == 1256 + 9 * 150 * 150);
constexpr char MAP_SIGNATURE[] = "Map Editer File!!";
static_assert(sizeof MAP_SIGNATURE == 18);

enum class MapProblem { None, ShortHeader, BadSize, ShortCells, NoTileName };
// What is wrong, in a few words ("the size is outside 1..150").
const char* MapProblemText(MapProblem problem);

// What loading would refuse in these bytes: a header cut short, MaxX or MaxY outside
// 1..150, cells missing, a tile group name with no NUL in its 15 bytes.
MapProblem CheckMapFile(const uint8_t* data, size_t size);
// Bytes of the file the header announces: the header and its cells.
size_t MapFileBytes(const _MAPHEADER& header);
// Offset of cell (x, y) in a file whose columns are max_y cells long.
inline size_t MapCellOffset(int max_y, int x, int y) {
  return sizeof(_MAPHEADER) + sizeof(_MAP) * (size_t(x) * size_t(max_y) + size_t(y));
}

// Copies the header out of checked bytes.
void ReadMapHeader(const uint8_t* data, _MAPHEADER& header);
// Copies the MaxX x MaxY cells of checked bytes into a grid whose columns start
// column_stride cells apart (cell (x, y) at cells[x * column_stride + y]).
void ReadMapCells(const uint8_t* data, const _MAPHEADER& header, _MAP* cells, size_t column_stride);
// Writes the header and the MaxX x MaxY cells of such a grid into out, which holds at
// least MapFileBytes(header); returns the bytes written.
size_t WriteMapFile(const _MAPHEADER& header, const _MAP* cells, size_t column_stride,
                    uint8_t* out);
// What a save stamps into the header: the signature with its NUL over the start of
// code (the rest of code kept) and colours 0..131 (396 bytes).
void StampMapHeader(_MAPHEADER& header, const uint8_t* colours);
// The NUL-terminated tile group name of a header; false when its 15 bytes hold no NUL.
bool MapTileName(const _MAPHEADER& header, char (&name)[sizeof header.TileFileName]);
