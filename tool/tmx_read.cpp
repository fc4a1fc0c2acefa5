// Reading TMX and TSX files back, as tarnek-tool wrote them or as Tiled 1.8 saved them,
// and maps made from scratch in Tiled within what a map file can hold.
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "format/mapfile.h"
#include "tool/encoding.h"
#include "tool/refusal.h"
#include "tool/sheet.h"
#include "tool/tiled_read.h"
#include "tool/tmx.h"

namespace {

using Properties = std::map<std::string, std::string>;

// Takes only direct properties. Tiled keeps a value with line breaks as the element's text, so the
// text stands in when there is no value attribute. A repeated name keeps its last value; a node
// without properties gives an empty map.
Properties PropertiesOf(pugi::xml_node node) {
  Properties out;
  for (pugi::xml_node p : node.child("properties").children("property")) {
    const pugi::xml_attribute value = p.attribute("value");
    out[p.attribute("name").value()] = value ? value.value() : p.text().get();
  }
  return out;
}

std::string Get(const Properties& p, const char* name) {
  const auto at = p.find(name);
  return at == p.end() ? "" : at->second;
}

// The fallback decides what a missing attribute means: -1 for firstgid lies outside its range and
// makes it required, while 0 for the map's tilewidth is in range and then fails CheckMap's own
// test for 16.
long Number(const std::string& file, pugi::xml_node node, const char* name, long fallback, long low,
            long high) {
  const pugi::xml_attribute a = node.attribute(name);
  // A missing attribute takes the fallback; one outside the range means it is required.
  if (!a && (fallback < low || fallback > high))
    Refuse(file, std::string(node.name()) + " has no " + name);
  if (!a) return fallback;
  char* end = nullptr;
  const long value = std::strtol(a.value(), &end, 10);
  // The number must fill the whole attribute, so "16px" and an empty value are refused. strtol
  // clamps a number too big for long, which still lands above the limits used in this file.
  if (end == a.value() || *end != 0 || value < low || value > high)
    Refuse(file, std::string(node.name()) + " " + name + " \"" + a.value() + "\" is outside " +
                     std::to_string(low) + ".." + std::to_string(high));
  return value;
}

struct Tileset {
  long firstgid = 0;
  std::string file;  // where its definition lies (the TSX, or the TMX for an embedded one)
  std::string kind;  // tarnek.kind: "attribute", "tiles", or "" for another
  std::string til;   // a tile group file used as the tileset
  Properties properties;
  int count = 0, margin = 0, spacing = 0;
  std::string image;  // path of the sheet
};

// Serves both a tileset embedded in the TMX and the root element of a TSX. A missing tile size
// counts as 16. A missing picture is not refused here but in TilesOf, which runs only when the
// tiles are needed.
void ReadTilesetNode(const std::string& root, const std::string& file, pugi::xml_node node,
                     bool allow_outside, Tileset& set) {
  if (Number(file, node, "tilewidth", 16, 0, 1 << 20) != 16 ||
      Number(file, node, "tileheight", 16, 0, 1 << 20) != 16)
    Refuse(file, "tiles must be 16x16 pixels");
  set.properties = PropertiesOf(node);
  set.kind = Get(set.properties, "tarnek.kind");
  set.count = int(Number(file, node, "tilecount", 0, 0, 1 << 24));
  set.margin = int(Number(file, node, "margin", 0, 0, 1 << 16));
  set.spacing = int(Number(file, node, "spacing", 0, 0, 1 << 16));
  const pugi::xml_node image = node.child("image");
  if (image && *image.attribute("source").value())
    set.image = SourcePath(root, file, image.attribute("source").value(), allow_outside);
}

Tileset ReadTilesetRef(const std::string& tmx, pugi::xml_node node, bool allow_outside) {
  Tileset set;
  // The fallback -1 makes firstgid required. The upper limit keeps its top four bits clear, the
  // ones the layer readers test as flip flags.
  set.firstgid = Number(tmx, node, "firstgid", -1, 1, 0x0FFFFFFF);
  const std::string source = node.attribute("source").value();
  if (source.empty()) {
    set.file = tmx;
    ReadTilesetNode(FolderOf(tmx), tmx, node, allow_outside, set);
  } else if (HasExtension(source, ".til")) {
    // A .til file has no tarnek.kind to read, so the kind is set by hand; TilesOf loads the file
    // directly and needs no count or image.
    set.file = set.til = SourcePath(FolderOf(tmx), tmx, source, allow_outside);
    set.kind = "tiles";
  } else {
    set.file = SourcePath(FolderOf(tmx), tmx, source, allow_outside);
    const pugi::xml_document doc = LoadXml(set.file);
    if (!doc.child("tileset")) Refuse(set.file, "has no tileset element");
    // The root stays the TMX's folder, not the TSX's, so a TSX in a subfolder may share a picture
    // lying elsewhere below the TMX.
    ReadTilesetNode(FolderOf(tmx), set.file, doc.child("tileset"), allow_outside, set);
  }
  return set;
}

// Raw bytes of a property of exactly `size` bytes; false when it is absent.
bool RawProperty(const std::string& file, const Properties& p, const char* name, size_t size,
                 void* out) {
  // When the property is absent, out keeps what it held; Header relies on this to fill in defaults
  // afterwards.
  if (!p.count(name)) return false;
  const Bytes bytes = FromBase64(file, std::string("property ") + name, p.at(name));
  if (bytes.size() != size)
    Refuse(file, std::string("property ") + name + " is not " + std::to_string(size) + " bytes");
  std::memcpy(out, bytes.data(), size);
  return true;
}

// Loads a .til file as it stands, or else cuts the tiles out of the tileset's picture. For kind
// "tiles" the stored header bytes are then laid over what TilesFromSheet made, so they must come
// after it; other tilesets keep its header.
TileData TilesOf(const Tileset& set) {
  if (!set.til.empty()) return LoadTiles(set.til);
  const bool ours = set.kind == "tiles";
  // tilecount covers the whole sheet, unused cells at its end included, so a stored MaxTile takes
  // its place: a sheet of 16 cells with MaxTile 13 gives 13 tiles. The range is tested before the
  // narrowing to int.
  long count = set.count;
  if (ours && set.properties.count("tarnek.MaxTile"))
    count = std::strtol(Get(set.properties, "tarnek.MaxTile").c_str(), nullptr, 10);
  if (count < 0 || count > TILE_COUNT)
    Refuse(set.file,
           "has " + std::to_string(count) + " tiles, more than the 1000 a tile group can have");
  if (set.image.empty()) Refuse(set.file, "has no image");
  const Picture sheet = ReadPng(set.image);
  TileData tiles = TilesFromSheet(set.image, sheet,
                                  {int(count), set.margin, set.spacing, ours && sheet.indexed});
  if (ours) {
    RawProperty(set.file, set.properties, "tarnek.CODE", sizeof tiles.header.CODE,
                tiles.header.CODE);
    RawProperty(set.file, set.properties, "tarnek.PaletteData", sizeof tiles.header.PaletteData,
                tiles.header.PaletteData);
    if (set.properties.count("tarnek.after"))
      tiles.after =
          FromBase64(set.file, "property tarnek.after", Get(set.properties, "tarnek.after"));
  }
  return tiles;
}

// Returns one gid per cell, row by row, whichever encoding the layer has. The callers turn an
// index into column and row, so a longer list would run past the last row of the map.
std::vector<uint32_t> LayerGids(const std::string& file, pugi::xml_node layer,
                                const std::string& name, size_t cells) {
  const pugi::xml_node data = layer.child("data");
  const std::string encoding = data.attribute("encoding").value(),
                    compression = data.attribute("compression").value();
  if (data.child("chunk")) Refuse(file, "layer " + name + " is in chunks (an infinite map)");
  if (encoding == "csv") return CsvGids(file, name, data.text().get(), cells);
  if (encoding == "base64") return Base64Gids(file, name, compression, data.text().get(), cells);
  if (!encoding.empty()) Refuse(file, "layer " + name + " has the unknown encoding " + encoding);
  std::vector<uint32_t> gids;
  for (pugi::xml_node tile : data.children("tile"))
    gids.push_back(GidOf(file, name, tile.attribute("gid") ? tile.attribute("gid").value() : "0"));
  if (gids.size() != cells) Refuse(file, "layer " + name + " does not hold one gid for every cell");
  return gids;
}

// State shared by the layers of one map. tilesets must be filled and sorted before the first layer
// is read and left unchanged afterwards, because group points into it. The first tile found on
// layer0 or layer1 sets group, which then binds both layers.
struct Reader {
  std::string file;
  int width = 0, height = 0;
  std::vector<Tileset> tilesets;   // sorted by firstgid
  const Tileset* group = nullptr;  // the tileset of layer0 and layer1

  // The tileset of a gid (not 0): the one with the greatest firstgid at or below it.
  const Tileset* Owner(uint32_t gid) const {
    // The last match wins, which needs the ascending order. With firstgids 1 and 257, gid 256
    // belongs to the first tileset and 257 to the second. The tile count is not looked at, so a
    // number past a tileset's end still belongs to it.
    const Tileset* owner = nullptr;
    for (const Tileset& set : tilesets)
      if (set.firstgid <= long(gid)) owner = &set;
    return owner;
  }

  std::string Cell(size_t i) const {
    return "(" + std::to_string(i % width) + "," + std::to_string(i / width) + ")";
  }

  void TileLayer(const std::vector<uint32_t>& gids, const std::string& name, MapData& map,
                 int which) {
    // The stored number is relative to the group's firstgid: gid 262 with firstgid 257 is tile 5.
    // An empty cell is stored as 0, the same as tile 0.
    for (size_t i = 0; i < gids.size(); i++) {
      const uint32_t gid = gids[i];
      // Tiled keeps flips and rotations in the top bits of a gid, and TileNum has no place for
      // them. Owner would read them as part of the number.
      if (gid & 0xF0000000u)
        Refuse(file, "layer " + name + " has a flipped or rotated tile at cell " + Cell(i));
      uint32_t n = 0;
      if (gid != 0) {
        const Tileset* owner = Owner(gid);
        if (!owner)
          Refuse(file, "layer " + name + " has gid " + std::to_string(gid) +
                           ", which no tileset holds, at cell " + Cell(i));
        if (owner->kind == "attribute")
          Refuse(file, "layer " + name + " uses the attribute tileset at cell " + Cell(i) +
                           " (one tileset on a tile layer)");
        if (group && owner != group)
          Refuse(file, "layer " + name + " uses more than one tileset (at cell " + Cell(i) +
                           "): a map has one tile group");
        group = owner;
        n = gid - uint32_t(owner->firstgid);
        if (n > 65535)
          Refuse(file, "layer " + name + " has tile number " + std::to_string(n) +
                           " above 65535 at cell " + Cell(i));
      }
      map.At(int(i % width), int(i / width)).TileNum[which] = uint16_t(n);
    }
  }

  void AttributeLayer(const std::vector<uint32_t>& gids, MapData& map) {
    for (size_t i = 0; i < gids.size(); i++) {
      const uint32_t gid = gids[i];
      if (gid == 0) continue;
      if (gid & 0xF0000000u)
        Refuse(file, "layer attribute has a flipped or rotated tile at cell " + Cell(i));
      // Owner does not check a tileset's end, so the test against 256 is what keeps tile 260 from
      // wrapping to Galsu 4 in the cast to uint8_t.
      const Tileset* owner = Owner(gid);
      if (!owner || owner->kind != "attribute" ||
          gid - owner->firstgid >= uint32_t(ATTRIBUTE_TILES))
        Refuse(file, "layer attribute uses a tile that is not of the attribute tileset at cell " +
                         Cell(i));
      map.At(int(i % width), int(i / width)).Galsu = uint8_t(gid - owner->firstgid);
    }
  }

  void Events(pugi::xml_node group_node, MapData& map) {
    std::set<size_t> taken;
    for (pugi::xml_node object : group_node.children("object")) {
      const Properties p = PropertiesOf(object);
      if (!p.count("event")) {
        Warn(file, "object " + std::string(object.attribute("id").value()) +
                       " in events has no event property; ignored");
        continue;
      }
      // An object off the grid counts for the cell its corner lies in: x = 40 gives column 2.
      // floor takes x = -3 to -1, outside the map, where a plain cast would give column 0.
      const double x = std::floor(object.attribute("x").as_double() / 16),
                   y = std::floor(object.attribute("y").as_double() / 16);
      // The negated form also catches NaN, and the test is made on doubles because converting one
      // that does not fit an integer is undefined.
      if (!(x >= 0 && y >= 0 && x < width && y < height)) {
        Warn(file, "event object " + std::string(object.attribute("id").value()) +
                       " lies outside the map; ignored");
        continue;
      }
      char* end = nullptr;
      const std::string text = Get(p, "event");
      // Signed and unsigned spellings both pass: -1 and 4294967295 store the same 32 bits. An
      // empty text needs its own test, since *end is 0 there too.
      const long long value = std::strtoll(text.c_str(), &end, 10);
      if (text.empty() || *end != 0 || value < -2147483648LL || value > 4294967295LL)
        Refuse(file, "event \"" + text + "\" is not a 32-bit number");
      const size_t cell = size_t(y) * width + size_t(x);
      if (!taken.insert(cell).second) Refuse(file, "two events in cell " + Cell(cell));
      map.At(int(x), int(y)).ExecuteEvent = uint32_t(value);
    }
  }
};

// The property goes before the name, so a layer renamed in Tiled keeps its role.
std::string RoleOf(pugi::xml_node layer) {
  const std::string role = Get(PropertiesOf(layer), "tarnek.layer");
  return role.empty() ? layer.attribute("name").value() : role;
}

void CheckMap(const std::string& file, pugi::xml_node map) {
  if (!map) Refuse(file, "has no map element");
  if (std::string(map.attribute("orientation").value()) != "orthogonal")
    Refuse(file, "the map is not orthogonal");
  if (Number(file, map, "infinite", 0, 0, 1) != 0) Refuse(file, "the map is infinite");
  if (Number(file, map, "tilewidth", 0, 0, 1 << 20) != 16 ||
      Number(file, map, "tileheight", 0, 0, 1 << 20) != 16)
    Refuse(file, "tiles must be 16x16 pixels");
}

// The header fields a TMX carries in properties, and defaults for those it lacks.
void Header(const Reader& r, const Properties& p, const TmxOptions& options, const TileData* tiles,
            MapData& map) {
  // The tile group's name comes from the first of these that gives one: the option, a
  // tarnek.tilegroup that differs from the raw bytes, the raw bytes themselves, the file name of a
  // .til tileset, the file name of tiles_out. With none of them the map is refused.
  _MAPHEADER& h = map.header;
  if (!RawProperty(r.file, p, "tarnek.code", sizeof h.code, h.code))
    std::memcpy(h.code, MAP_SIGNATURE, sizeof MAP_SIGNATURE);
  // A map without a stored palette takes the tile group's; ReadTmx loads the tiles for this even
  // when they are not to be written.
  if (!RawProperty(r.file, p, "tarnek.PaletteData", sizeof h.PaletteData, h.PaletteData) && tiles)
    std::memcpy(h.PaletteData, tiles->header.PaletteData, sizeof h.PaletteData);
  RawProperty(r.file, p, "tarnek.EneryMax", sizeof h.EneryMax, &h.EneryMax);
  RawProperty(r.file, p, "tarnek.EneryFile", sizeof h.EneryFile, h.EneryFile);
  RawProperty(r.file, p, "tarnek.EneryDH", sizeof h.EneryDH, h.EneryDH);
  if (p.count("tarnek.after"))
    map.after = FromBase64(r.file, "property tarnek.after", Get(p, "tarnek.after"));
  const bool raw =
      RawProperty(r.file, p, "tarnek.TileFileName", sizeof h.TileFileName, h.TileFileName);
  // While name stays empty the raw bytes are left alone, so whatever they hold after the end of
  // the name survives a round trip through Tiled.
  std::string name = options.tilegroup_name;
  // A readable name that no longer matches the raw bytes was changed in Tiled: it wins.
  if (name.empty() && p.count("tarnek.tilegroup") &&
      (!raw || Get(p, "tarnek.tilegroup") != TileGroupName(h)))
    name = Get(p, "tarnek.tilegroup");
  if (name.empty() && !raw && r.group && !r.group->til.empty()) name = FileNameOf(r.group->til);
  if (name.empty() && !raw && !options.tiles_out.empty()) name = FileNameOf(options.tiles_out);
  if (name.empty() && !raw) Refuse(r.file, "names no tile group: give --tilegroup-name");
  if (!name.empty()) {
    if (name.size() >= sizeof h.TileFileName)
      Refuse(r.file, "the tile group name \"" + name + "\" is longer than 14 bytes");
    // At least one zero byte follows the name, and clearing first leaves no tail of a longer old
    // one.
    std::memset(h.TileFileName, 0, sizeof h.TileFileName);
    std::memcpy(h.TileFileName, name.data(), name.size());
  }
}

}  // namespace

namespace {

void CheckLayerSize(const Reader& r, pugi::xml_node layer, const std::string& name) {
  if (Number(r.file, layer, "width", r.width, 0, 1 << 20) != r.width ||
      Number(r.file, layer, "height", r.height, 0, 1 << 20) != r.height)
    Refuse(r.file, "layer " + name + " is not the size of the map");
}

// The layers of the map into its cells: layer0, layer1, attribute and events by role;
// tile layers of other names fill layer0 and then layer1 when those are missing.
void ReadLayers(Reader& r, pugi::xml_node map, MapData& m) {
  // Layers of other names wait here until the named ones are read; otherwise one that comes before
  // layer0 in the file would take its place. A second layer with a role already seen waits here
  // too.
  std::vector<pugi::xml_node> unnamed;
  std::set<std::string> seen;
  const size_t cells = size_t(r.width) * r.height;
  for (pugi::xml_node node : map.children()) {
    const std::string kind = node.name(), role = RoleOf(node);
    if (kind == "properties" || kind == "tileset" || kind == "editorsettings") continue;
    if (kind == "layer" && (role == "layer0" || role == "layer1" || role == "attribute") &&
        !seen.count(role)) {
      seen.insert(role);
      CheckLayerSize(r, node, role);
      const std::vector<uint32_t> gids = LayerGids(r.file, node, role, cells);
      if (role == "attribute") r.AttributeLayer(gids, m);
      else r.TileLayer(gids, role, m, role == "layer0" ? 0 : 1);
    } else if (kind == "objectgroup" && role == "events" && !seen.count(role)) {
      seen.insert(role);
      r.Events(node, m);
    } else if (kind == "layer") {
      unnamed.push_back(node);
    } else {
      Warn(r.file,
           kind + " \"" + node.attribute("name").value() + "\" is not part of a map file; ignored");
    }
  }
  for (pugi::xml_node node : unnamed) {
    const std::string name = node.attribute("name").value();
    // With layers "ground" and "layer1", ground becomes layer0. Of three layers with foreign names
    // the first two are used and the third is ignored with a warning.
    const char* role = !seen.count("layer0")   ? "layer0"
                       : !seen.count("layer1") ? "layer1"
                                               : nullptr;
    if (!role) {
      Warn(r.file, "layer \"" + name + "\" is not part of a map file; ignored");
      continue;
    }
    seen.insert(role);
    CheckLayerSize(r, node, name);
    r.TileLayer(LayerGids(r.file, node, name, cells), name, m, role[5] - '0');
  }
}

}  // namespace

// The order of steps matters: tilesets before layers, since gids are resolved through them; layers
// before tiles, since they decide which tileset is the group; tiles before the header, which may
// need their palette.
TmxImport ReadTmx(const std::string& path, const TmxOptions& options) {
  const pugi::xml_document doc = LoadXml(path);
  const pugi::xml_node map = doc.child("map");
  CheckMap(path, map);
  Reader r;
  r.file = path;
  r.width = int(Number(path, map, "width", 0, 1, 150));
  r.height = int(Number(path, map, "height", 0, 1, 150));
  for (pugi::xml_node set : map.children("tileset"))
    r.tilesets.push_back(ReadTilesetRef(path, set, options.allow_outside));
  // Owner depends on this order. Of two equal firstgids the later one in the file wins.
  std::stable_sort(r.tilesets.begin(), r.tilesets.end(),
                   [](const Tileset& a, const Tileset& b) { return a.firstgid < b.firstgid; });
  TmxImport out;
  out.map.header.MaxX = uint16_t(r.width);
  out.map.header.MaxY = uint16_t(r.height);
  out.map.cells.assign(size_t(r.width) * r.height, _MAP{});
  ReadLayers(r, map, out.map);
  // With no tile on the tile layers, the map's tile group is its first other tileset.
  for (const Tileset& set : r.tilesets)
    if (!r.group && set.kind != "attribute") r.group = &set;
  out.has_tiles = r.group != nullptr;
  const Properties p = PropertiesOf(map);
  for (const auto& [name, value] : p)
    if (name.rfind("tarnek.", 0) != 0)
      Warn(path, "map property \"" + name + "\" is not part of a map file; ignored");
  // When the tiles are not needed TilesOf is not called, so a map that carries its own palette can
  // be read even if the group's picture is missing.
  const bool need_tiles = !options.tiles_out.empty() || !p.count("tarnek.PaletteData");
  if (need_tiles && r.group) out.tiles = TilesOf(*r.group);
  Header(r, p, options, need_tiles && r.group ? &out.tiles : nullptr, out.map);
  return out;
}

// The picture is held to the TSX's own folder here. firstgid stays 0, as there are no gids to
// resolve, and a tileset without tarnek.kind is read as a plain picture.
TileData ReadTsx(const std::string& path, bool allow_outside) {
  const pugi::xml_document doc = LoadXml(path);
  if (!doc.child("tileset")) Refuse(path, "has no tileset element");
  Tileset set;
  set.file = path;
  ReadTilesetNode(FolderOf(path), path, doc.child("tileset"), allow_outside, set);
  if (set.kind == "attribute") Refuse(path, "is the attribute tileset, not a tile group");
  return TilesOf(set);
}
