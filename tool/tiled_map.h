// A Tiled map as its TMX or JSON file holds it, before it becomes a map file: its grid,
// its tilesets with where their pictures lie, and its layers flattened bottom first with
// each group's visibility, opacity, tint and offset already applied to its children.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The flag bits of a gid; the rest is the tile's global number.
constexpr uint32_t GID_FLIP_X = 0x80000000u, GID_FLIP_Y = 0x40000000u, GID_FLIP_D = 0x20000000u,
                   GID_FLAGS = 0xF0000000u;

struct TiledTile {
  std::string image;  // image-collection tilesets: the tile's own picture
  int frame = -1;     // animated tiles: the tile id of the first frame, which Tiled draws
};

struct TiledTileset {
  uint32_t firstgid = 0;
  std::string file;  // where it is defined (its TSX or JSON, or the map for an embedded one)
  int tile_width = 0, tile_height = 0, margin = 0, spacing = 0, tile_count = 0;
  int offset_x = 0, offset_y = 0;  // tileoffset
  std::string image;               // a sheet of tiles; empty for an image collection
  bool has_trans = false;
  uint8_t trans[3] = {};  // the colour drawn as transparent
  std::map<int, TiledTile> tiles;
};

struct TiledObject {
  double x = 0, y = 0;
  bool has_event = false;
  std::string event;  // the integer property "event", as written
};

enum class TiledLayerKind { Tiles, Objects, Image };

struct TiledLayer {
  TiledLayerKind kind = TiledLayerKind::Tiles;
  std::string name;
  bool visible = true;
  double opacity = 1;
  uint8_t tint[4] = {255, 255, 255, 255};  // red, green, blue, alpha multiplied in
  double offset_x = 0, offset_y = 0;
  std::vector<uint32_t> gids;  // tile layers: width x height, row after row
  std::vector<TiledObject> objects;
};

struct TiledMap {
  std::string file;
  std::string orientation, render_order = "right-down";
  bool infinite = false;
  int width = 0, height = 0, tile_width = 0, tile_height = 0;
  std::vector<TiledTileset> tilesets;  // by firstgid
  std::vector<TiledLayer> layers;      // bottom first, groups flattened
  int properties = 0;                  // custom properties of the map, layers, tilesets, tiles
};

// Reads a TMX or JSON map (and the TSX or JSON tilesets it names). The files a map names
// must lie in the map's folder tree unless allow_outside; refuses what it cannot read.
TiledMap ReadTiledTmx(const std::string& path, bool allow_outside);
TiledMap ReadTiledJson(const std::string& path, bool allow_outside);

// The tileset of a gid without flags (not 0); nullptr when none holds it.
const TiledTileset* TilesetOf(const TiledMap& map, uint32_t gid);
