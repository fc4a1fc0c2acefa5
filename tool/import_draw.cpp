// Tile layers drawn as Tiled's orthogonal renderer draws them: each tile's picture at the
// bottom left of its cell (moved by the layer's and the tileset's offsets), flipped and
// turned by its gid's flags, tinted, and laid over what is below with the layer's opacity.
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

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
  const TiledTileset* set = nullptr;
  bool animated = false;
};

// A layer's offset in whole pixels, within reach of the map.
long Pixels(double offset) { return std::lround(std::clamp(offset, -1e6, 1e6)); }

struct Painter {
  const TiledMap& map;
  ImportLosses& losses;
  std::map<std::string, Image> images;
  long drawn = 0;                                // pixels drawn so far
  std::unordered_map<uint32_t, Source> sources;  // by tile number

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

  // A pixel of partial alpha, or of a layer with opacity or tint, over d.
  static void Blend(uint8_t* d, const uint8_t* straight, const TiledLayer& layer) {
    const uint8_t* t = layer.tint;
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
    auto known = sources.find(number);
    if (known == sources.end()) {
      const TiledTileset* set = TilesetOf(map, number);
      const int id = set ? int(number - set->firstgid) : -1;
      Source s = set ? SourceOf(*set, id) : Source{};
      s.set = set;
      s.animated = set && set->tiles.count(id) && set->tiles.at(id).frame >= 0;
      known = sources.emplace(number, s).first;
    }
    const Source& s = known->second;
    const TiledTileset* set = s.set;
    losses.animated += s.animated;
    if (!s.image) {
      losses.missing_tiles++;
      return;
    }
    const bool fx = gid & GID_FLIP_X, fy = gid & GID_FLIP_Y, fd = gid & GID_FLIP_D;
    const int w = fd ? s.height : s.width, h = fd ? s.width : s.height;
    const long left = cx * map.tile_width + Pixels(layer.offset_x) + set->offset_x;
    const long top = (cy + 1) * map.tile_height - h + Pixels(layer.offset_y) + set->offset_y;
    // Only what falls on the map is drawn; tiles far larger than the map's are refused
    // before they cost minutes.
    const int u0 = int(std::clamp(-left, 0L, long(w))), v0 = int(std::clamp(-top, 0L, long(h)));
    const int u1 = int(std::clamp(canvas.width - left, 0L, long(w)));
    const int v1 = int(std::clamp(canvas.height - top, 0L, long(h)));
    drawn += long(u1 - u0) * (v1 - v0);
    if (drawn > 64L * canvas.width * canvas.height)
      Refuse(map.file, "its tiles are too large to draw: they cover the map more than 64 times");
    if (u0 >= u1 || v0 >= v1) return;
    const uint8_t* t = layer.tint;
    const bool plain = layer.opacity >= 1 && (t[0] & t[1] & t[2] & t[3]) == 255;
    const long width = s.image->width;
    // Along a row of the canvas the source moves by one pixel, or by one row when the
    // tile is turned (the diagonal flip first, then the horizontal and the vertical).
    const long step = (fd ? width * 4 : 4) * (fx ? -1 : 1);
    for (int v = v0; v < v1; v++) {
      const int b = fy ? h - 1 - v : v, a = fx ? w - 1 - u0 : u0;
      const int sx = fd ? b : a, sy = fd ? a : b;
      const uint8_t* p = &s.image->rgba[((s.top + sy) * width + s.left + sx) * 4];
      uint8_t* d = &canvas.rgba[((top + v) * canvas.width + left + u0) * 4];
      for (int u = u0; u < u1; u++, p += step, d += 4) {
        if (p[3] == 255 && plain) d[0] = p[0], d[1] = p[1], d[2] = p[2], d[3] = 255;
        else if (p[3] != 0) Blend(d, p, layer);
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

}  // namespace

void DrawLayers(const TiledMap& map, ImportLosses& losses,
                const std::function<void(const Canvas&, bool upper)>& cut) {
  Painter painter{map, losses, {}, 0, {}};
  Canvas canvas;
  canvas.width = map.width * map.tile_width;
  canvas.height = map.height * map.tile_height;
  canvas.rgba.assign(size_t(canvas.width) * canvas.height * 4, 0);
  int drawn = 0;  // layers drawn
  for (const TiledLayer& layer : map.layers) {
    if (layer.kind != TiledLayerKind::Tiles || layer.name == "attribute") continue;
    if (!layer.visible) {
      losses.hidden_layers++;
      continue;
    }
    if (drawn == 1) {
      cut(canvas, false);
      std::fill(canvas.rgba.begin(), canvas.rgba.end(), 0);  // the same pages again
    }
    painter.DrawLayer(canvas, layer);
    drawn++;
  }
  cut(canvas, drawn > 1);  // with no layer at all, layer 0 is black
}
