// A Tiled map from its JSON file (.tmj or .json), with the JSON or TSX tilesets it names.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "tool/hostfiles.h"
#include "tool/refusal.h"
#include "tool/tiled_read.h"

using nlohmann::json;

namespace {

// Builds a TiledMap from a parsed JSON document and refuses input that does not fit. ReadTiledJson
// takes the grid first and has CheckGrid pass it, then reads the tilesets, sorts them by firstgid
// and walks the tree of layers. LayerGids depends on that order, as it sizes its result from the
// checked width and height. Small helpers fetch single members and supply a fallback for a missing
// one, and a count of custom properties is handed down by reference and added to on the way.
json LoadJson(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  try {
    return json::parse(bytes.begin(), bytes.end());
  } catch (const json::exception& e) {
    Refuse(path, std::string("not JSON: ") + e.what());
  }
}

long Int(const std::string& file, const json& node, const char* name, long fallback, long low = 0,
         long high = 1L << 24) {
  // The key must be known to exist before node[name], because operator[] on a const json has no
  // defined result for a missing key.
  if (!node.is_object() || !node.contains(name)) return fallback;
  const json& v = node[name];
  // The range is tested on the double, before the cast, since converting a number such as 1e300 to
  // long is undefined. The fallback is returned without this test, so a caller may pass one
  // outside the range to recognise a missing member.
  if (!v.is_number() || v.get<double>() < low || v.get<double>() > high)
    Refuse(file, std::string(name) + " " + v.dump() + " is not a number in " + std::to_string(low) +
                     ".." + std::to_string(high));
  return long(v.get<double>());
}

double Real(const json& node, const char* name, double fallback) {
  return node.is_object() && node.contains(name) && node[name].is_number()
             ? node[name].get<double>()
             : fallback;
}

// A member of another type counts as missing, so callers need only test for the empty string.
std::string Text(const json& node, const char* name) {
  return node.is_object() && node.contains(name) && node[name].is_string()
             ? node[name].get<std::string>()
             : "";
}

int Properties(const json& node) {
  int count = 0;
  // rfind from position 0 can match only at the start, so this is a prefix test: "tarnek.x" adds
  // 0, "my.tarnek.x" adds 1.
  if (node.is_object() && node.contains("properties") && node["properties"].is_array())
    for (const json& p : node["properties"]) count += Text(p, "name").rfind("tarnek.", 0) != 0;
  return count;
}

const json& List(const std::string& file, const json& node, const char* name) {
  // Static because the function returns a reference, which has to outlive the call; a missing list
  // is then simply looped over zero times.
  static const json empty = json::array();
  if (!node.is_object() || !node.contains(name)) return empty;
  if (!node[name].is_array()) Refuse(file, std::string(name) + " is not a list");
  return node[name];
}

// Serves embedded tilesets and separate files alike. file is the one that holds this tileset, so
// relative image paths start at its folder, while root stays the folder of the map and bounds what
// may be read. firstgid is left untouched, as the caller has set it.
void ReadTilesetObject(const std::string& root, const std::string& file, const json& node,
                       bool allow_outside, TiledTileset& set, int& properties) {
  set.file = file;
  set.tile_width = int(Int(file, node, "tilewidth", 0, 1, 1 << 16));
  set.tile_height = int(Int(file, node, "tileheight", 0, 1, 1 << 16));
  // 0 can only be the fallback here, because a written size below 1 has been refused by Int.
  if (set.tile_width == 0 || set.tile_height == 0)
    Refuse(file, "a tileset has no tilewidth or tileheight");
  set.margin = int(Int(file, node, "margin", 0));
  set.spacing = int(Int(file, node, "spacing", 0));
  set.tile_count = int(Int(file, node, "tilecount", 0));
  if (node.contains("tileoffset")) {
    set.offset_x = int(Int(file, node["tileoffset"], "x", 0, -(1L << 16), 1L << 16));
    set.offset_y = int(Int(file, node["tileoffset"], "y", 0, -(1L << 16), 1L << 16));
  }
  properties += Properties(node);
  if (!Text(node, "image").empty())
    set.image = SourcePath(root, file, Text(node, "image"), allow_outside);
  if (!Text(node, "transparentcolor").empty()) {
    uint8_t colour[4];
    ColourOf(file, Text(node, "transparentcolor"), colour);
    set.has_trans = true;
    // The alpha that ColourOf also delivers is dropped; trans holds red, green and blue only.
    for (int k = 0; k < 3; k++) set.trans[k] = colour[k];
  }
  for (const json& tile : List(file, node, "tiles")) {
    // operator[] creates the entry, so a listed tile is in the map even without a picture or an
    // animation; frame then stays -1.
    TiledTile& t = set.tiles[int(Int(file, tile, "id", 0))];
    properties += Properties(tile);
    if (!Text(tile, "image").empty())
      t.image = SourcePath(root, file, Text(tile, "image"), allow_outside);
    const json& frames = List(file, tile, "animation");
    if (!frames.empty()) t.frame = int(Int(file, frames[0], "tileid", 0));
  }
}

TiledTileset TilesetRef(const std::string& root, const std::string& file, const json& node,
                        bool allow_outside, int& properties) {
  TiledTileset set;
  if (!node.is_object() || !node.contains("firstgid")) Refuse(file, "a tileset has no firstgid");
  // The upper limit keeps firstgid clear of the four bits of GID_FLAGS, and the lower one leaves
  // gid 0 without a tileset.
  set.firstgid = uint32_t(Int(file, node, "firstgid", 0, 1, 0x0FFFFFFF));
  const std::string source = Text(node, "source");
  if (source.empty()) {
    ReadTilesetObject(root, file, node, allow_outside, set, properties);
    return set;
  }
  const std::string path = SourcePath(root, file, source, allow_outside);
  // A JSON map may name an XML tileset, so the extension picks the parser; whatever is not .tsx is
  // read as JSON.
  if (HasExtension(path, ".tsx")) ReadTsxTileset(root, path, allow_outside, set, properties);
  else ReadJsonTileset(root, path, allow_outside, set, properties);
  return set;
}

// Data comes either as a base64 string or as a plain array of numbers. CheckGrid has held both
// sides to 1..150 by now, so cells is at least 1 and at most 22500.
std::vector<uint32_t> LayerGids(const TiledMap& map, const json& node, const std::string& name) {
  const size_t cells = size_t(map.width) * map.height;
  if (node.contains("chunks"))
    Refuse(map.file, "layer " + name + " is in chunks (an infinite map)");
  if (!node.contains("data")) Refuse(map.file, "layer " + name + " has no data");
  const json& data = node["data"];
  if (data.is_string()) {
    if (Text(node, "encoding") != "base64")
      Refuse(map.file, "layer " + name + " has the unknown encoding " + Text(node, "encoding"));
    return Base64Gids(map.file, name, Text(node, "compression"), data.get<std::string>(), cells);
  }
  if (!data.is_array() || data.size() != cells)
    Refuse(map.file, "layer " + name + " does not hold one gid for every cell");
  std::vector<uint32_t> gids(cells);
  for (size_t i = 0; i < cells; i++) {
    // The parser stores a whole number without a minus sign as unsigned, so -1 and 1.5 both fail
    // the first test, and get<uint64_t> then sees the full value before it is narrowed.
    if (!data[i].is_number_unsigned() || data[i].get<uint64_t>() > 0xFFFFFFFFull)
      Refuse(map.file, "layer " + name + " holds the gid " + data[i].dump());
    gids[i] = uint32_t(data[i].get<uint64_t>());
  }
  return gids;
}

TiledLayer LayerOf(TiledMap& map, const json& node) {
  TiledLayer layer;
  layer.name = Text(node, "name");
  // Only a literal false hides a layer; a missing member or a value of another type leaves it
  // visible.
  layer.visible = !node.contains("visible") || node["visible"] != false;
  layer.opacity = std::clamp(Real(node, "opacity", 1), 0.0, 1.0);
  if (!Text(node, "tintcolor").empty()) ColourOf(map.file, Text(node, "tintcolor"), layer.tint);
  layer.offset_x = Real(node, "offsetx", 0);
  layer.offset_y = Real(node, "offsety", 0);
  map.properties += Properties(node);
  return layer;
}

void ReadObjects(const TiledMap& map, const json& node, TiledLayer& layer) {
  for (const json& object : List(map.file, node, "objects")) {
    TiledObject o;
    o.x = Real(object, "x", 0);
    o.y = Real(object, "y", 0);
    for (const json& p : List(map.file, object, "properties"))
      if (Text(p, "name") == "event" && p.contains("value")) {
        o.has_event = true;
        // dump() of a string would keep its quotes, so strings are taken directly; the number 7
        // becomes "7". If the property occurs twice, the last one stands.
        o.event = p["value"].is_string() ? p["value"].get<std::string>() : p["value"].dump();
      }
    layer.objects.push_back(o);
  }
}

// Walks depth first and appends to map.layers in document order, which keeps the bottom layer
// first.
void ReadLayers(TiledMap& map, const json& list, const TiledLayer* group) {
  for (const json& node : list) {
    const std::string kind = Text(node, "type");
    TiledLayer layer = LayerOf(map, node);
    // Has to come before the recursion, so that a nested group already carries its parents'
    // values: offsets of 16 and 8 on two groups and 4 on the layer add up to 28.
    if (group) InheritGroup(*group, layer);
    if (kind == "group") {
      // The group itself is not added to the map. It lives in this call's frame, so the pointer
      // stays valid for the whole recursion.
      ReadLayers(map, List(map.file, node, "layers"), &layer);
      continue;
    }
    if (kind == "tilelayer") {
      // A layer without a size passes, as the fallback is the map's own; the cell count is still
      // checked in LayerGids.
      if (Int(map.file, node, "width", map.width) != map.width ||
          Int(map.file, node, "height", map.height) != map.height)
        Refuse(map.file, "layer " + layer.name + " is not the size of the map");
      layer.gids = LayerGids(map, node, layer.name);
    } else if (kind == "objectgroup") {
      layer.kind = TiledLayerKind::Objects;
      ReadObjects(map, node, layer);
    } else if (kind == "imagelayer") {
      layer.kind = TiledLayerKind::Image;
    } else {
      Refuse(map.file, "layer " + layer.name + " has the unknown type \"" + kind + "\"");
    }
    map.layers.push_back(std::move(layer));
  }
}

}  // namespace

TiledMap ReadTiledJson(const std::string& path, bool allow_outside) {
  const json doc = LoadJson(path);
  if (!doc.is_object() || !doc.contains("layers")) Refuse(path, "is not a Tiled JSON map");
  TiledMap map;
  map.file = path;
  map.orientation = Text(doc, "orientation");
  if (!Text(doc, "renderorder").empty()) map.render_order = Text(doc, "renderorder");
  map.infinite = doc.contains("infinite") && doc["infinite"] == true;
  map.width = int(Int(path, doc, "width", 0));
  map.height = int(Int(path, doc, "height", 0));
  map.tile_width = int(Int(path, doc, "tilewidth", 0));
  map.tile_height = int(Int(path, doc, "tileheight", 0));
  // Sizes missing above are 0 and are refused here, before a tileset file is opened or a layer's
  // memory is reserved.
  CheckGrid(map);
  map.properties += Properties(doc);
  const std::string root = FolderOf(path);
  for (const json& set : List(path, doc, "tilesets"))
    map.tilesets.push_back(TilesetRef(root, path, set, allow_outside, map.properties));
  // TilesetOf relies on this order. A stable sort keeps sets with the same firstgid in the order
  // of the file.
  std::stable_sort(
      map.tilesets.begin(), map.tilesets.end(),
      [](const TiledTileset& a, const TiledTileset& b) { return a.firstgid < b.firstgid; });
  ReadLayers(map, List(path, doc, "layers"), nullptr);
  return map;
}

// From here on path is the file named in refusals and the base of relative image paths, in place
// of the map.
void ReadJsonTileset(const std::string& root, const std::string& path, bool allow_outside,
                     TiledTileset& set, int& properties) {
  const json doc = LoadJson(path);
  if (!doc.is_object()) Refuse(path, "is not a Tiled JSON tileset");
  ReadTilesetObject(root, path, doc, allow_outside, set, properties);
}
