// A Tiled user's own map as a map file and a tile group made for it: the layers drawn as
// Tiled draws them, the lowest visible tile layer as layer 0 and the rest composited into
// layer 1, each distinct 16x16 picture once, colours reduced to 132, the most-used tiles
// numbered first. Every step counts what it cannot carry, for the warnings.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tool/mapdata.h"
#include "tool/tiled_map.h"

// What was lost on the way, one count per kind.
struct ImportLosses {
  int objects = 0, image_layers = 0, hidden_layers = 0, animated = 0, missing_tiles = 0;
  int semi_transparent_cells = 0, merged = 0, attribute_values = 0;
  long colours = 0;     // distinct colours before the reduction; 0 when taken exactly
  double psnr = 0;      // of the reduction
  int unpaintable = 0;  // cells of a tile number above 255
};

// Layers drawn into pixels: premultiplied RGBA, the map's whole extent.
struct Canvas {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
// Draws the map's visible tile layers (not attribute) into one canvas in two goes: the
// lowest, handed to cut with upper false; then the others in order, when there are any,
// handed to cut with upper true.
void DrawLayers(const TiledMap& map, ImportLosses& losses,
                const std::function<void(const Canvas&, bool upper)>& cut);

// A 16x16 picture of a cell: RGBA, alpha 0 or 255; `upper` when it is drawn on layer 1
// over layer 0, where no opaque pixel may take colour 0.
struct CellPicture {
  std::array<uint8_t, 1024> rgba;
  bool upper = false;
};
struct Pictures {
  std::vector<CellPicture> distinct;
  std::vector<int> uses;          // cells using each
  std::vector<int> lower, upper;  // for each cell (x * rows + y), its picture; -1 for none
  int columns = 0, rows = 0;      // the map in cells
};
// Draws the map and cuts it into cells, finding their distinct pictures.
Pictures CellPictures(const TiledMap& map, ImportLosses& losses);

// The pictures in the 132 tile colours: a bitmap (row-major) each, and the colours.
struct Indexed {
  std::vector<std::array<uint8_t, 256>> bitmaps;
  uint8_t palette[132][3] = {};
};
Indexed IndexColours(const Pictures& pictures, ImportLosses& losses);

// The map file's cells and its tile group from the indexed pictures: each distinct
// bitmap once, numbered most-used first; refuses more than 1000 tiles.
void NumberTiles(const std::string& file, const Pictures& pictures, const Indexed& indexed,
                 MapData& map, TileData& tiles, ImportLosses& losses);
// The attribute layer and the events layer of the map into the cells.
void CarryData(const TiledMap& map, MapData& out, ImportLosses& losses);

struct Imported {
  MapData map;
  TileData tiles;
  std::vector<std::string> warnings;
};
// The whole import; tile_file_name goes into the map's header.
Imported ImportTiledMap(const TiledMap& map, const std::string& tile_file_name);

// from-tmx of a map that tarnek-tool did not write: OUT.MAP and its tile group (tiles_out,
// else STEM.TIL beside it), warnings on stderr once both are written.
void ImportTiledFile(const std::string& in, const std::string& out, const std::string& tiles_out,
                     const std::string& tilegroup_name, bool allow_outside);
// Whether a TMX file is one that to-tmx wrote (it goes back losslessly, not imported).
bool WrittenByUs(const std::string& tmx);
