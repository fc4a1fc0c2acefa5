// Tile groups as PNG sheets of 16x16 cells, row-major: out as an indexed sheet of 10
// tiles a row, in from any PNG.
#pragma once
#include "tool/mapdata.h"
#include "tool/png_io.h"

constexpr int SHEET_COLUMNS = 10;
constexpr char TILE_SIGNATURE[] = "Tile Group File!!";

// Tile t at (16 (t mod columns), 16 (t div columns)); at least one row, so a group of
// no tiles is a picture too.
Picture SheetOfTiles(const TileData& tiles, const Palette256& palette, int columns = SHEET_COLUMNS);

// The column count of the sheet a group was made from, kept in its CODE after the
// signature's NUL as the text "columns=N" (the editor never reads CODE); SHEET_COLUMNS
// when it holds none. The TSX of the group lays its tiles out so.
int GroupColumns(const TileData& tiles);
void SetGroupColumns(TileData& tiles, int columns);

struct SheetOptions {
  int count = -1;  // sheet tiles taken; -1: every whole one
  int margin = 0, spacing = 0;
  // Indices 0..255 taken as they are (a sheet that tarnek-tool wrote), instead of the
  // rules for an indexed sheet below.
  bool any_index = false;
  // The sheet's tiles, multiples of 16: each is cut into 16x16 tiles in reading order.
  int tile_width = 16, tile_height = 16;
};
// How many whole tiles of `size` pixels a sheet of that width (or height) holds.
long SheetCells(long extent, long margin, long spacing, long size = 16);
// The tile group of a sheet; the header's CODE is the signature, MaxTile the count.
// An indexed sheet that uses only indices 0..131, whose index 0 is black or transparent
// and whose other indices are opaque keeps its indices and colours; any other sheet is
// taken by its colours: alpha below half is transparent, at or above half composited
// over black; exactly when there are at most 131 colours besides black, else reduced.
// Transparent is colour 0, and colour 0 is black. Pixels beyond the last whole tile are
// a warning, a sheet of no whole tile a refusal.
TileData TilesFromSheet(const std::string& file, const Picture& sheet, const SheetOptions& options);
