// A map drawn as the editor's work area draws it, 16 pixels a cell.
#pragma once
#include "tool/mapdata.h"
#include "tool/png_io.h"

struct RenderOptions {
  // 0, 1, or 2 for both: layer 1 over layer 0, its tile 0 as nothing and its colour 0
  // transparent (the key colour)
  int layer = 0;
  bool grid = false;               // the editor's grid lines
  bool attr = false;               // the markers of cells whose attribute is 1
  int x = 0, y = 0, w = 0, h = 0;  // the cells drawn; w = 0: the whole map
};

// Refuses a view that does not lie inside the map (naming file).
Picture RenderMap(const std::string& file, const MapData& map, const TileData& tiles,
                  const Palette256& palette, const RenderOptions& options);
// The pixels the editor shows for tile number n of the group: its bitmap, the checker
// for numbers of 1000 and above, colour 0 for numbers the group lacks.
const uint8_t* TilePixels(const TileData& tiles, unsigned n);
