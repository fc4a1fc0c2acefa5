// What an imported map carries besides pictures: a tile layer named `attribute` gives
// each cell its attribute (the tile's number in its tileset), an object layer named
// `events` its event values (an object's integer property `event`, in the cell of its
// top left corner). Every other object is counted as lost.
#include <cmath>
#include <set>

#include "tool/import.h"

namespace {

void Attributes(const TiledMap& map, const TiledLayer& layer, MapData& out, ImportLosses& losses) {
  const int k = map.tile_width / 16, l = map.tile_height / 16;
  for (int y = 0; y < map.height; y++) {
    for (int x = 0; x < map.width; x++) {
      const uint32_t gid = layer.gids[size_t(y) * map.width + x] & ~GID_FLAGS;
      const TiledTileset* set = gid ? TilesetOf(map, gid) : nullptr;
      if (!set) continue;
      const uint32_t value = gid - set->firstgid;
      if (value > 255) {
        losses.attribute_values++;
        continue;
      }
      for (int i = 0; i < k; i++)
        for (int j = 0; j < l; j++) out.At(x * k + i, y * l + j).Galsu = uint8_t(value);
    }
  }
}

bool EventValue(const std::string& text, uint32_t& value) {
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || v < -2147483648LL || v > 4294967295LL) return false;
  value = uint32_t(v);
  return true;
}

void Events(const TiledLayer& layer, MapData& out, ImportLosses& losses) {
  std::set<size_t> taken;
  for (const TiledObject& o : layer.objects) {
    const double x = std::floor(o.x / 16), y = std::floor(o.y / 16);
    uint32_t value = 0;
    if (!o.has_event || !(x >= 0 && y >= 0 && x < out.header.MaxX && y < out.header.MaxY) ||
        !EventValue(o.event, value) ||
        !taken.insert(size_t(x) * out.header.MaxY + size_t(y)).second) {
      losses.objects++;
      continue;
    }
    out.At(int(x), int(y)).ExecuteEvent = value;
  }
}

}  // namespace

void CarryData(const TiledMap& map, MapData& out, ImportLosses& losses) {
  bool attribute = false, events = false;
  for (const TiledLayer& layer : map.layers) {
    if (layer.kind == TiledLayerKind::Image) losses.image_layers++;
    if (layer.kind == TiledLayerKind::Tiles && layer.name == "attribute" && !attribute) {
      attribute = true;
      Attributes(map, layer, out, losses);
    } else if (layer.kind == TiledLayerKind::Objects && layer.name == "events" && !events) {
      events = true;
      Events(layer, out, losses);
    } else if (layer.kind == TiledLayerKind::Objects) {
      losses.objects += int(layer.objects.size());
    }
  }
}
