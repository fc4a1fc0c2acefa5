// Tile layers drawn as Tiled's orthogonal renderer draws them: each tile's picture at the
// bottom left of its cell (moved by the layer's and the tileset's offsets), flipped and
// turned by its gid's flags, tinted, and laid over what is below with the layer's opacity.
#include <cmath>
#include <map>

#include "tool/import.h"
#include "tool/png_io.h"
#include "tool/refusal.h"

namespace {

// A tileset picture as straight RGBA, its `trans` colour already transparent.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

Image LoadImage(const std::string& path, const TiledTileset& set) {
  if (!HasExtension(path, ".png"))
    Refuse(path, "is a tileset picture that is not a PNG (save it as PNG in Tiled)");
  const Picture picture = ReadPng(path);
  Image image{picture.width, picture.height, {}};
  image.rgba.resize(size_t(picture.width) * picture.height * 4);
  for (size_t i = 0; i < size_t(picture.width) * picture.height; i++) {
    uint8_t* p = &image.rgba[4 * i];
    if (picture.indexed) {
      const uint8_t index = picture.pixels[i];
      for (int k = 0; k < 3; k++) p[k] = picture.palette[3 * index + k];
      p[3] = picture.alpha[index];
    } else {
      for (int k = 0; k < 4; k++) p[k] = picture.pixels[4 * i + k];
    }
    if (set.has_trans && p[0] == set.trans[0] && p[1] == set.trans[1] && p[2] == set.trans[2])
      p[3] = 0;
  }
  return image;
}

struct Source {
  const Image* image = nullptr;
  int left = 0, top = 0, width = 0, height = 0;
};

struct Painter {
  const TiledMap& map;
  ImportLosses& losses;
  std::map<std::string, Image> images;

  const Image& ImageOf(const std::string& path, const TiledTileset& set) {
    auto at = images.find(path);
    if (at == images.end()) at = images.emplace(path, LoadImage(path, set)).first;
    return at->second;
  }

  // Where the picture of tile `id` of the set lies; no image when the set lacks it.
  Source SourceOf(const TiledTileset& set, int id) {
    const auto tile = set.tiles.find(id);
    if (tile != set.tiles.end() && tile->second.frame >= 0 && tile->second.frame != id)
      return SourceOf(set, tile->second.frame);
    Source s;
    if (set.image.empty()) {
      if (tile == set.tiles.end() || tile->second.image.empty()) return s;
      s.image = &ImageOf(tile->second.image, set);
      s.width = s.image->width, s.height = s.image->height;
      return s;
    }
    const Image& image = ImageOf(set.image, set);
    const int step_x = set.tile_width + set.spacing, step_y = set.tile_height + set.spacing;
    const int columns = (image.width - 2 * set.margin + set.spacing) / step_x;
    const int rows = (image.height - 2 * set.margin + set.spacing) / step_y;
    if (id < 0 || columns <= 0 || id >= columns * rows) return s;
    s.image = &image;
    s.left = set.margin + id % columns * step_x;
    s.top = set.margin + id / columns * step_y;
    s.width = set.tile_width, s.height = set.tile_height;
    return s;
  }

  void Blend(Canvas& canvas, int x, int y, const uint8_t* straight, const TiledLayer& layer) {
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height || straight[3] == 0) return;
    uint8_t* d = &canvas.rgba[(size_t(y) * canvas.width + x) * 4];
    const uint8_t* t = layer.tint;
    const bool plain = layer.opacity >= 1 && (t[0] & t[1] & t[2] & t[3]) == 255;
    if (plain && straight[3] == 255) {
      d[0] = straight[0], d[1] = straight[1], d[2] = straight[2], d[3] = 255;
      return;
    }
    double c[3], a = straight[3] / 255.0;
    for (int k = 0; k < 3; k++) {
      c[k] = straight[k] / 255.0;
      // A tint multiplies the colours; where the tile is partly transparent Tiled's
      // multiply also lights the pixel towards the tint colour.
      if (t[0] != 255 || t[1] != 255 || t[2] != 255) c[k] = t[k] / 255.0 * (c[k] * a + 1 - a);
    }
    a *= layer.opacity * t[3] / 255.0;
    for (int k = 0; k < 4; k++) {
      const double source = k < 3 ? c[k] * a * 255 : a * 255;
      d[k] = uint8_t(std::lround(std::min(255.0, source + d[k] * (1 - a))));
    }
  }

  void DrawTile(Canvas& canvas, const TiledLayer& layer, int cx, int cy, uint32_t gid) {
    const uint32_t number = gid & ~GID_FLAGS;
    const TiledTileset* set = TilesetOf(map, number);
    const int id = set ? int(number - set->firstgid) : -1;
    if (set && set->tiles.count(id) && set->tiles.at(id).frame >= 0) losses.animated++;
    const Source s = set ? SourceOf(*set, id) : Source{};
    if (!s.image) {
      losses.missing_tiles++;
      return;
    }
    const bool fx = gid & GID_FLIP_X, fy = gid & GID_FLIP_Y, fd = gid & GID_FLIP_D;
    const int w = fd ? s.height : s.width, h = fd ? s.width : s.height;
    const int left = cx * map.tile_width + int(std::lround(layer.offset_x)) + set->offset_x;
    const int top =
        (cy + 1) * map.tile_height - h + int(std::lround(layer.offset_y)) + set->offset_y;
    for (int v = 0; v < h; v++) {
      for (int u = 0; u < w; u++) {
        // The diagonal flip first, then the horizontal and the vertical.
        const int a = fx ? w - 1 - u : u, b = fy ? h - 1 - v : v;
        const int sx = fd ? b : a, sy = fd ? a : b;
        const uint8_t* p = &s.image->rgba[(size_t(s.top + sy) * s.image->width + s.left + sx) * 4];
        Blend(canvas, left + u, top + v, p, layer);
      }
    }
  }

  void DrawLayer(Canvas& canvas, const TiledLayer& layer) {
    const bool up = map.render_order == "right-up" || map.render_order == "left-up";
    const bool left = map.render_order == "left-down" || map.render_order == "left-up";
    for (int j = 0; j < map.height; j++) {
      const int y = up ? map.height - 1 - j : j;
      for (int i = 0; i < map.width; i++) {
        const int x = left ? map.width - 1 - i : i;
        const uint32_t gid = layer.gids[size_t(y) * map.width + x];
        if (gid & ~GID_FLAGS) DrawTile(canvas, layer, x, y, gid);
      }
    }
  }
};

Canvas Blank(const TiledMap& map) {
  Canvas c;
  c.width = map.width * map.tile_width;
  c.height = map.height * map.tile_height;
  c.rgba.assign(size_t(c.width) * c.height * 4, 0);
  return c;
}

}  // namespace

void DrawLayers(const TiledMap& map, Canvas& lower, Canvas& upper, bool& has_upper,
                ImportLosses& losses) {
  Painter painter{map, losses, {}};
  lower = Blank(map);
  upper = Blank(map);
  has_upper = false;
  bool first = true;
  for (const TiledLayer& layer : map.layers) {
    if (layer.kind != TiledLayerKind::Tiles || layer.name == "attribute") continue;
    if (!layer.visible) {
      losses.hidden_layers++;
      continue;
    }
    painter.DrawLayer(first ? lower : upper, layer);
    has_upper |= !first;
    first = false;
  }
}
