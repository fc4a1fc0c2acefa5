// A Tiled map from its TMX file, with the TSX (or JSON) tilesets it names.
#include <pugixml.hpp>

#include <algorithm>

#include "tool/hostfiles.h"
#include "tool/refusal.h"
#include "tool/tiled_read.h"

namespace {

// Builds a TiledMap from the elements of an XML document and refuses input that does not fit.
// ReadTiledTmx takes the grid and has CheckGrid pass it before it reads tilesets and layers,
// because the layer code sizes its data from the checked width and height. Tilesets may be
// embedded or lie in files of their own, and both kinds end in ReadTilesetNode unless the file is
// JSON. The code leans on pugixml's null nodes: asking a missing element for an attribute or a
// child gives another null handle, which ends in a fallback or an empty loop.
long Int(const std::string& file, pugi::xml_node node, const char* name, long fallback,
         long low = 0, long high = 1L << 24) {
  const pugi::xml_attribute a = node.attribute(name);
  if (!a) return fallback;
  char* end = nullptr;
  const long value = std::strtol(a.value(), &end, 10);
  if (end == a.value() || *end != 0 || value < low || value > high)
    Refuse(file, std::string(node.name()) + " " + name + " \"" + a.value() + "\" is outside " +
                     std::to_string(low) + ".." + std::to_string(high));
  return value;
}

// pugixml uses its default only for a missing value; text that is not a number reads as 0.
double Real(pugi::xml_node node, const char* name, double fallback) {
  const pugi::xml_attribute a = node.attribute(name);
  return a ? a.as_double(fallback) : fallback;
}

// Custom properties, not counting the ones this tool writes itself.
int Properties(pugi::xml_node node) {
  int count = 0;
  for (pugi::xml_node p : node.child("properties").children("property"))
    count += std::string(p.attribute("name").value()).rfind("tarnek.", 0) != 0;
  return count;
}

// file is the document this node comes from, the TMX for an embedded tileset and the TSX
// otherwise. For an image "../img/a.png" in maps/sets/a.tsx the path becomes maps/img/a.png, which
// still lies inside the root maps.
void ReadTilesetNode(const std::string& root, const std::string& file, pugi::xml_node node,
                     bool allow_outside, TiledTileset& set, int& properties) {
  set.file = file;
  set.tile_width = int(Int(file, node, "tilewidth", 0, 1, 1 << 16));
  set.tile_height = int(Int(file, node, "tileheight", 0, 1, 1 << 16));
  // Int lets no written size below 1 through, so 0 means that the attribute is absent.
  if (set.tile_width == 0 || set.tile_height == 0)
    Refuse(file, "a tileset has no tilewidth or tileheight");
  set.margin = int(Int(file, node, "margin", 0));
  set.spacing = int(Int(file, node, "spacing", 0));
  set.tile_count = int(Int(file, node, "tilecount", 0));
  // Without a tileoffset element child() gives a null node, and both offsets fall back to 0.
  // Offsets may be negative, hence the explicit lower bound.
  set.offset_x = int(Int(file, node.child("tileoffset"), "x", 0, -(1L << 16), 1L << 16));
  set.offset_y = int(Int(file, node.child("tileoffset"), "y", 0, -(1L << 16), 1L << 16));
  properties += Properties(node);
  const pugi::xml_node image = node.child("image");
  if (image) {
    set.image = SourcePath(root, file, image.attribute("source").value(), allow_outside);
    // The colour is optional; has_trans tells a missing one from black, as trans is all zeros by
    // default.
    if (image.attribute("trans")) {
      uint8_t colour[4];
      ColourOf(file, image.attribute("trans").value(), colour);
      set.has_trans = true;
      for (int k = 0; k < 3; k++) set.trans[k] = colour[k];
    }
  }
  for (pugi::xml_node tile : node.children("tile")) {
    const int id = int(Int(file, tile, "id", 0));
    // A reference into the map, so the picture and frame set below land in the stored tile. An id
    // that occurs twice fills the same entry again.
    TiledTile& t = set.tiles[id];
    properties += Properties(tile);
    const pugi::xml_node own = tile.child("image");
    if (own) t.image = SourcePath(root, file, own.attribute("source").value(), allow_outside);
    const pugi::xml_node frame = tile.child("animation").child("frame");
    // child() returns the first match, so this is the opening frame of the animation.
    if (frame) t.frame = int(Int(file, frame, "tileid", 0));
  }
}

TiledTileset TilesetRef(const std::string& root, const std::string& tmx, pugi::xml_node node,
                        bool allow_outside, int& properties) {
  TiledTileset set;
  set.firstgid = uint32_t(Int(tmx, node, "firstgid", 0, 1, 0x0FFFFFFF));
  // Int has returned the fallback 0 for a missing attribute without refusing it, so its presence
  // is tested separately.
  if (!node.attribute("firstgid")) Refuse(tmx, "a tileset has no firstgid");
  const std::string source = node.attribute("source").value();
  if (source.empty()) {
    ReadTilesetNode(root, tmx, node, allow_outside, set, properties);
    return set;
  }
  // A source is resolved against the TMX, and the tileset's own file names are later resolved
  // against the file found here. firstgid stays as read above, since it belongs to the map's
  // reference.
  const std::string path = SourcePath(root, tmx, source, allow_outside);
  if (HasExtension(path, ".json") || HasExtension(path, ".tsj")) {
    ReadJsonTileset(root, path, allow_outside, set, properties);
    return set;
  }
  ReadTsxTileset(root, path, allow_outside, set, properties);
  return set;
}

// data may be a null node when the layer has no data element: the encoding is then empty, no tile
// is found and the count check at the end refuses the layer, as cells is at least 1.
std::vector<uint32_t> LayerGids(const TiledMap& map, pugi::xml_node data, const std::string& name) {
  const size_t cells = size_t(map.width) * map.height;
  const std::string encoding = data.attribute("encoding").value();
  // Tested before the encoding, because in an infinite map the gids sit inside the chunks,
  // whatever their encoding.
  if (data.child("chunk")) Refuse(map.file, "layer " + name + " is in chunks (an infinite map)");
  if (encoding == "csv") return CsvGids(map.file, name, data.text().get(), cells);
  if (encoding == "base64")
    return Base64Gids(map.file, name, data.attribute("compression").value(), data.text().get(),
                      cells);
  if (!encoding.empty())
    Refuse(map.file, "layer " + name + " has the unknown encoding " + encoding);
  std::vector<uint32_t> gids;
  gids.reserve(cells);
  for (pugi::xml_node tile : data.children("tile")) {
    if (gids.size() == cells) break;
    // A tile element without a gid is an empty cell and has to be stored as 0, or the cells after
    // it would move up by one.
    gids.push_back(tile.attribute("gid") ? GidOf(map.file, name, tile.attribute("gid").value())
                                         : 0);
  }
  if (gids.size() != cells)
    Refuse(map.file, "layer " + name + " does not hold one gid for every cell");
  return gids;
}

TiledLayer LayerOf(TiledMap& map, pugi::xml_node node) {
  TiledLayer layer;
  layer.name = node.attribute("name").value();
  layer.visible = Int(map.file, node, "visible", 1, 0, 1) == 1;
  // The order of the arguments settles NaN: std::min returns its first argument when the
  // comparison is false, so NaN becomes 1.
  layer.opacity = std::max(0.0, std::min(1.0, Real(node, "opacity", 1)));
  // Without the attribute the tint keeps its default of 255 in all four channels, which changes
  // nothing when multiplied.
  if (node.attribute("tintcolor"))
    ColourOf(map.file, node.attribute("tintcolor").value(), layer.tint);
  layer.offset_x = Real(node, "offsetx", 0);
  layer.offset_y = Real(node, "offsety", 0);
  map.properties += Properties(node);
  return layer;
}

void ReadObjects(pugi::xml_node node, TiledLayer& layer) {
  for (pugi::xml_node object : node.children("object")) {
    TiledObject o;
    o.x = Real(object, "x", 0);
    o.y = Real(object, "y", 0);
    for (pugi::xml_node p : object.child("properties").children("property"))
      if (std::string(p.attribute("name").value()) == "event") {
        o.has_event = true;
        // Tiled writes a string of several lines as the element's text instead of a value
        // attribute, so the text is the second choice. has_event is set even when the result is
        // empty.
        o.event = p.attribute("value") ? p.attribute("value").value() : p.text().get();
      }
    layer.objects.push_back(o);
  }
}

// The layers below node, bottom first, each with its groups applied.
void ReadLayers(TiledMap& map, pugi::xml_node node, const TiledLayer* group) {
  for (pugi::xml_node child : node.children()) {
    const std::string kind = child.name();
    // The map element also holds tilesets and properties, and a group its own properties, so other
    // elements are passed over without a refusal.
    if (kind != "layer" && kind != "objectgroup" && kind != "imagelayer" && kind != "group")
      continue;
    TiledLayer layer = LayerOf(map, child);
    // Applied before the branch on kind, so groups and layers inherit alike: opacity 0.5 in a
    // group of 0.5 within another of 0.5 ends as 0.125.
    if (group) InheritGroup(*group, layer);
    if (kind == "group") {
      // Passes the merged group down and adds only what is inside it to map.layers, so a group
      // without layers leaves no trace.
      ReadLayers(map, child, &layer);
      continue;
    }
    if (kind == "layer") {
      // Sizes are compared in the map's tiles, not in cells of 16 pixels, and an absent size
      // counts as equal.
      if (Int(map.file, child, "width", map.width) != map.width ||
          Int(map.file, child, "height", map.height) != map.height)
        Refuse(map.file, "layer " + layer.name + " is not the size of the map");
      layer.gids = LayerGids(map, child.child("data"), layer.name);
    } else if (kind == "objectgroup") {
      layer.kind = TiledLayerKind::Objects;
      ReadObjects(child, layer);
    } else {
      layer.kind = TiledLayerKind::Image;
    }
    map.layers.push_back(std::move(layer));
  }
}

}  // namespace

TiledMap ReadTiledTmx(const std::string& path, bool allow_outside) {
  // The nodes used below are only handles into this document, so it has to stay alive until the
  // layers have been read.
  const pugi::xml_document doc = LoadXml(path);
  const pugi::xml_node node = doc.child("map");
  if (!node) Refuse(path, "has no map element");
  TiledMap map;
  map.file = path;
  map.orientation = node.attribute("orientation").value();
  if (node.attribute("renderorder")) map.render_order = node.attribute("renderorder").value();
  map.infinite = Int(path, node, "infinite", 0, 0, 1) == 1;
  map.width = int(Int(path, node, "width", 0));
  map.height = int(Int(path, node, "height", 0));
  map.tile_width = int(Int(path, node, "tilewidth", 0));
  map.tile_height = int(Int(path, node, "tileheight", 0));
  // Must precede the tilesets and layers: it bounds width and height, from which LayerGids
  // computes how much to reserve.
  CheckGrid(map);
  map.properties += Properties(node);
  // The map's folder remains the root for tilesets in other folders too, so what they name is
  // measured against the map and not against themselves.
  const std::string root = FolderOf(path);
  for (pugi::xml_node set : node.children("tileset"))
    map.tilesets.push_back(TilesetRef(root, path, set, allow_outside, map.properties));
  // Tilesets may stand in any order in the file, whereas TilesetOf takes the last one whose
  // firstgid is not above the gid.
  std::stable_sort(
      map.tilesets.begin(), map.tilesets.end(),
      [](const TiledTileset& a, const TiledTileset& b) { return a.firstgid < b.firstgid; });
  ReadLayers(map, node, nullptr);
  return map;
}

// Also called by the JSON reader for a .tsx source. It adds to properties and does not reset it,
// as the count runs over the whole map.
void ReadTsxTileset(const std::string& root, const std::string& path, bool allow_outside,
                    TiledTileset& set, int& properties) {
  const pugi::xml_document doc = LoadXml(path);
  if (!doc.child("tileset")) Refuse(path, "has no tileset element");
  ReadTilesetNode(root, path, doc.child("tileset"), allow_outside, set, properties);
}

pugi::xml_document LoadXml(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  pugi::xml_document doc;
  // load_buffer parses a copy of its own, so the document stays valid after bytes is gone.
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
  if (!parsed)
    Refuse(path, std::string("not XML: ") + parsed.description() + " at byte " +
                     std::to_string(parsed.offset));
  return doc;
}
