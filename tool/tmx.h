// Maps and tile groups as Tiled's TMX and TSX files, losing nothing: layers layer0 and
// layer1 for the tile numbers, attribute for Galsu on a generated 256-tile tileset, an
// object layer events for ExecuteEvent, and every other byte in properties.
#pragma once
#include <string>
#include <vector>

#include "tool/mapdata.h"
#include "tool/png_io.h"

constexpr int ATTRIBUTE_FIRSTGID = 1, ATTRIBUTE_TILES = 256, GROUP_FIRSTGID = 257;
constexpr char ATTRIBUTE_TILESET[] = "tarnek-attribute";

// Writes folder/STEM.tsx and folder/STEM.png for the tile group. Names are written as
// XML can hold them: a byte that is not UTF-8 text becomes '_'.
void WriteTileset(const std::string& folder, const std::string& stem, const TileData& tiles,
                  const Palette256& stand);
// Writes folder/NAME.tmx with its two tilesets (the attribute one and the group's,
// named group_stem) beside it.
void WriteTmx(const std::string& folder, const std::string& name, const MapData& map,
              const TileData& tiles, const std::string& group_stem, const Palette256& stand);

struct TmxOptions {
  std::string tilegroup_name;  // the map's TileFileName when the TMX does not carry one
  std::string tiles_out;       // where the tile group will be written, if anywhere
  bool allow_outside = false;  // tilesets and pictures may lie outside the TMX's folder
};
struct TmxImport {
  MapData map;
  bool has_tiles = false;  // a tile group tileset was found
  TileData tiles;          // its tile group, when asked for (tiles_out)
};
// Reads a TMX file back; refuses what a map file cannot hold (naming the file).
TmxImport ReadTmx(const std::string& path, const TmxOptions& options);
// The tile group of a TSX file (its picture inside the TSX's folder unless allowed).
TileData ReadTsx(const std::string& path, bool allow_outside = false);
