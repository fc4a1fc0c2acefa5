// Tile groups as PNG sheets of 16x16 cells, row-major: out as an indexed sheet of 10
// tiles a row, in from any PNG.
#pragma once
#include "tool/mapdata.h"
#include "tool/png_io.h"

constexpr int SHEET_COLUMNS = 10;
constexpr char TILE_SIGNATURE[] = "Tile Group File!!";

// Tile t at (16 (t mod 10), 16 (t div 10)); at least one row, so a group of no tiles
// is a picture too.
Picture SheetOfTiles(const TileData& tiles, const Palette256& palette);

struct SheetOptions {
  int count = -1;  // tiles taken; -1: every whole cell
  int margin = 0, spacing = 0;
  // Indices 0..255 taken as they are (a sheet that tarnek-tool wrote), instead of the
  // rule that an indexed sheet uses only the tile colours 0..131.
  bool any_index = false;
};
// How many whole 16x16 cells a sheet of that width (or height) holds.
int SheetCells(int extent, int margin, int spacing);
// The tile group of a sheet; the header's CODE is the signature, MaxTile the count,
// PaletteData the sheet's colours 0..131 (exact or reduced, colour 0 black when reduced).
TileData TilesFromSheet(const std::string& file, const Picture& sheet, const SheetOptions& options);
