// Writing TMX and TSX files that Tiled 1.8 opens.
#include <pugixml.hpp>

#include <cstdio>

#include "format/tilepixels.h"
#include "tool/colours.h"
#include "tool/encoding.h"
#include "tool/refusal.h"
#include "tool/sheet.h"
#include "tool/tmx.h"

namespace {

// Length of the UTF-8 sequence at s[i] that XML 1.0 allows as text (no control
// characters); 0 when there is none.
size_t XmlCharAt(const std::string& s, size_t i) {
  // Tab and line breaks count as control characters here too. Stray continuation bytes (0x80 to
  // 0xBF) and the lead bytes 0xC0 and 0xC1 give 0.
  const uint8_t c = uint8_t(s[i]);
  if (c < 0x80) return c >= 0x20 && c != 0x7F ? 1 : 0;
  const size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // A sequence cut off by the end of the string is refused before the loop can read past it.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; k++)
    if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// A file name as XML can hold it: bytes that are not such text become '_'.
std::string XmlName(const std::string& name) {
  // Each refused byte becomes its own '_', and reading goes on at the next byte: the bytes 61 E9
  // 62 give "a_b", because E9 announces three bytes and only two are left.
  std::string out;
  for (size_t i = 0; i < name.size();) {
    const size_t n = XmlCharAt(name, i);
    out += n ? name.substr(i, n) : "_";
    i += n ? n : 1;
  }
  return out;
}

// Narrower than XmlCharAt: ASCII 32 to 126 only. Bytes from 0x80 up fail whether char is signed
// (below 32) or unsigned (above 126). An empty text passes.
bool Printable(const std::string& text) {
  for (char c : text)
    if (c < 32 || c > 126) return false;
  return true;
}

// Without a type Tiled takes the property as a string. The value ends at its first zero byte, so
// binary data goes through RawProperty, whose Base64 keeps such bytes.
void Property(pugi::xml_node properties, const char* name, const std::string& value,
              const char* type = nullptr) {
  pugi::xml_node p = properties.append_child("property");
  p.append_attribute("name") = name;
  if (type) p.append_attribute("type") = type;
  p.append_attribute("value") = value.c_str();
}

void RawProperty(pugi::xml_node properties, const char* name, const void* data, size_t size) {
  Property(properties, name, Base64(static_cast<const uint8_t*>(data), size));
}

// pugixml hands over the text in pieces, so the writer appends them and the file is written in one
// go at the end. The encoding is fixed to match the UTF-8 in the declarations.
void Save(const pugi::xml_document& doc, const std::string& path) {
  struct Writer : pugi::xml_writer {
    Bytes bytes;
    void write(const void* data, size_t size) override {
      bytes.insert(bytes.end(), static_cast<const uint8_t*>(data),
                   static_cast<const uint8_t*>(data) + size);
    }
  } writer;
  doc.save(writer, " ", pugi::format_default, pugi::encoding_utf8);
  WriteFileBytes(path, writer.bytes);
}

// Builds what both tilesets have in common. The empty properties element is made before image, so
// callers can fill it later and it still comes first in the file. The returned node belongs to doc
// and is valid only while doc lives.
pugi::xml_node Tileset(pugi::xml_document& doc, const char* name, int count, int columns,
                       const std::string& image, int width, int height) {
  doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
  doc.first_child().append_attribute("encoding") = "UTF-8";
  pugi::xml_node set = doc.append_child("tileset");
  set.append_attribute("version") = "1.8";
  set.append_attribute("tiledversion") = "1.8.2";
  set.append_attribute("name") = name;
  set.append_attribute("tilewidth") = 16;
  set.append_attribute("tileheight") = 16;
  set.append_attribute("tilecount") = count;
  set.append_attribute("columns") = columns;
  set.append_child("properties");
  pugi::xml_node img = set.append_child("image");
  img.append_attribute("source") = image.c_str();
  img.append_attribute("width") = width;
  img.append_attribute("height") = height;
  return set;
}

// The attribute tileset: tile v stands for Galsu v; tile 1 is the editor's marker, the
// others a frame, all on a transparent ground.
void WriteAttributeTileset(const std::string& folder, const Palette256& palette) {
  // 256x256 pixels hold 16 by 16 tiles: tile 37 lies at column 5, row 2, so its corner is at (80,
  // 32). The loop starts at 1, which leaves tile 0 without a mark.
  Picture sheet = IndexedPicture(256, 256, palette);
  sheet.transparent = 0;
  for (int v = 1; v < ATTRIBUTE_TILES; v++) {
    const int left = 16 * (v % 16), top = 16 * (v / 16);
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) {
        const bool on = v == 1 ? MarkerPixel(x, y) : (x == 0 || y == 0 || x == 15 || y == 15);
        if (on) sheet.At(left + x, top + y) = INK;
      }
  }
  const std::string stem = ATTRIBUTE_TILESET;
  WritePng(JoinPath(folder, stem + ".png"), sheet);
  pugi::xml_document doc;
  pugi::xml_node set =
      Tileset(doc, ATTRIBUTE_TILESET, ATTRIBUTE_TILES, 16, stem + ".png", 256, 256);
  // The reader knows this tileset by its kind, not by its name or file name.
  Property(set.child("properties"), "tarnek.kind", "attribute");
  Save(doc, JoinPath(folder, stem + ".tsx"));
}

// which picks the field: 0 and 1 for TileNum, 2 for Galsu. Layer0 gets a gid in each cell, even
// for tile 0 (257), while a 0 on layer1 or in Galsu becomes gid 0, an empty cell. The reader turns
// both forms back into 0.
void Layer(pugi::xml_node map, int id, const char* name, const MapData& m, int which) {
  const int w = m.header.MaxX, h = m.header.MaxY;
  Bytes gids(size_t(w) * h * 4);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const _MAP& cell = m.At(x, y);
      uint32_t gid = 0;
      if (which == 0) gid = GROUP_FIRSTGID + uint32_t(cell.TileNum[0]);
      if (which == 1 && cell.TileNum[1] != 0) gid = GROUP_FIRSTGID + uint32_t(cell.TileNum[1]);
      if (which == 2 && cell.Galsu != 0) gid = ATTRIBUTE_FIRSTGID + uint32_t(cell.Galsu);
      // Least significant byte first, whatever the machine's own order: tile 5 is gid 262, written
      // as 06 01 00 00.
      for (int k = 0; k < 4; k++) gids[(size_t(y) * w + x) * 4 + k] = uint8_t(gid >> (8 * k));
    }
  pugi::xml_node layer = map.append_child("layer");
  layer.append_attribute("id") = id;
  layer.append_attribute("name") = name;
  layer.append_attribute("width") = w;
  layer.append_attribute("height") = h;
  Property(layer.append_child("properties"), "tarnek.layer", name);
  pugi::xml_node data = layer.append_child("data");
  data.append_attribute("encoding") = "base64";
  data.append_attribute("compression") = "zlib";
  data.text() = Base64(ZlibCompress(gids)).c_str();
}

// Returns the next free object id for the map's nextobjectid. Cells with event 0 get no object,
// and the reader leaves such cells at 0.
int Events(pugi::xml_node map, const MapData& m) {
  pugi::xml_node group = map.append_child("objectgroup");
  group.append_attribute("id") = 4;
  group.append_attribute("name") = "events";
  Property(group.append_child("properties"), "tarnek.layer", "events");
  int id = 1;
  for (int y = 0; y < m.header.MaxY; y++)
    for (int x = 0; x < m.header.MaxX; x++) {
      const uint32_t event = m.At(x, y).ExecuteEvent;
      if (event == 0) continue;
      pugi::xml_node object = group.append_child("object");
      object.append_attribute("id") = id++;
      object.append_attribute("x") = 16 * x;
      object.append_attribute("y") = 16 * y;
      object.append_attribute("width") = 16;
      object.append_attribute("height") = 16;
      // Written as a signed number to suit Tiled's int type: event 4294967295 becomes -1, which
      // the reader stores as the same 32 bits.
      Property(object.append_child("properties"), "event", std::to_string(int32_t(event)), "int");
    }
  return id;
}

// Raw fields go out as Base64 so that the header returns byte for byte. The tile group's name is
// stored twice, and the reader compares the two: if the readable one was edited it wins, otherwise
// the raw bytes stay.
void MapProperties(pugi::xml_node map, const MapData& m) {
  pugi::xml_node p = map.append_child("properties");
  const _MAPHEADER& h = m.header;
  RawProperty(p, "tarnek.code", h.code, sizeof h.code);
  RawProperty(p, "tarnek.PaletteData", h.PaletteData, sizeof h.PaletteData);
  RawProperty(p, "tarnek.TileFileName", h.TileFileName, sizeof h.TileFileName);
  // The readable name only when it is printable: the raw bytes carry any other.
  if (Printable(TileGroupName(h))) Property(p, "tarnek.tilegroup", TileGroupName(h));
  RawProperty(p, "tarnek.EneryMax", &h.EneryMax, sizeof h.EneryMax);
  RawProperty(p, "tarnek.EneryFile", h.EneryFile, sizeof h.EneryFile);
  RawProperty(p, "tarnek.EneryDH", h.EneryDH, sizeof h.EneryDH);
  RawProperty(p, "tarnek.after", m.after.data(), m.after.size());
}

}  // namespace

void WriteTileset(const std::string& folder, const std::string& name, const TileData& tiles,
                  const Palette256& stand) {
  const std::string stem = XmlName(name);
  // This palette is for the picture only; the group's own palette bytes go unchanged into
  // tarnek.PaletteData, from which the reader restores them.
  const Palette256 palette = PicturePalette(&tiles.header.PaletteData[0][0], stand);
  // Colour 0 is the key colour: transparent in Tiled, as on layer 1 in render. A tRNS
  // entry for the index, so another index of the same colour stays opaque.
  const int columns = GroupColumns(tiles);
  Picture sheet = SheetOfTiles(tiles, palette, columns);
  sheet.transparent = 0;
  WritePng(JoinPath(folder, stem + ".png"), sheet);
  pugi::xml_document doc;
  // tilecount is the number of cells in the sheet, which can exceed the number of tiles: 128x32
  // pixels make 8 * 2 = 16. The true count travels in tarnek.MaxTile.
  pugi::xml_node set = Tileset(doc, stem.c_str(), sheet.width / 16 * (sheet.height / 16), columns,
                               stem + ".png", sheet.width, sheet.height);
  pugi::xml_node p = set.child("properties");
  Property(p, "tarnek.kind", "tiles");
  RawProperty(p, "tarnek.CODE", tiles.header.CODE, sizeof tiles.header.CODE);
  Property(p, "tarnek.MaxTile", std::to_string(tiles.header.MaxTile), "int");
  RawProperty(p, "tarnek.PaletteData", tiles.header.PaletteData, sizeof tiles.header.PaletteData);
  RawProperty(p, "tarnek.after", tiles.after.data(), tiles.after.size());
  Save(doc, JoinPath(folder, stem + ".tsx"));
}

void WriteTmx(const std::string& folder, const std::string& map_name, const MapData& m,
              const TileData& tiles, const std::string& group_name, const Palette256& stand) {
  // WriteTileset cleans the group's name in the same way, so the source written below matches the
  // file it makes.
  const std::string name = XmlName(map_name), group_stem = XmlName(group_name);
  const Palette256 palette = PicturePalette(&tiles.header.PaletteData[0][0], stand);
  WriteAttributeTileset(folder, palette);
  WriteTileset(folder, group_name, tiles, stand);
  pugi::xml_document doc;
  doc.append_child(pugi::node_declaration).append_attribute("version") = "1.0";
  doc.first_child().append_attribute("encoding") = "UTF-8";
  pugi::xml_node map = doc.append_child("map");
  for (const auto& [key, value] : {std::pair{"version", "1.8"},
                                   {"tiledversion", "1.8.2"},
                                   {"orientation", "orthogonal"},
                                   {"renderorder", "right-down"}})
    map.append_attribute(key) = value;
  map.append_attribute("width") = m.header.MaxX;
  map.append_attribute("height") = m.header.MaxY;
  map.append_attribute("tilewidth") = 16;
  map.append_attribute("tileheight") = 16;
  map.append_attribute("infinite") = 0;
  // Colour 0 where no layer covers a pixel: layer 0 looks as the editor draws it.
  char background[8];
  std::snprintf(background, sizeof background, "#%02x%02x%02x", tiles.header.PaletteData[0][0],
                tiles.header.PaletteData[0][1], tiles.header.PaletteData[0][2]);
  map.append_attribute("backgroundcolor") = background;
  map.append_attribute("nextlayerid") = 5;
  // The attribute gets its place now and its value after Events has counted the objects. Layer ids
  // 1 to 4 are fixed, hence 5 as the next.
  pugi::xml_attribute next_object = map.append_attribute("nextobjectid");
  MapProperties(map, m);
  // The attribute tileset takes gids 1 to 256, so the group's can start at 257 without overlap.
  pugi::xml_node attr_set = map.append_child("tileset");
  attr_set.append_attribute("firstgid") = ATTRIBUTE_FIRSTGID;
  attr_set.append_attribute("source") = (std::string(ATTRIBUTE_TILESET) + ".tsx").c_str();
  pugi::xml_node group_set = map.append_child("tileset");
  group_set.append_attribute("firstgid") = GROUP_FIRSTGID;
  group_set.append_attribute("source") = (group_stem + ".tsx").c_str();
  Layer(map, 1, "layer0", m, 0);
  Layer(map, 2, "layer1", m, 1);
  Layer(map, 3, "attribute", m, 2);
  next_object = Events(map, m);
  Save(doc, JoinPath(folder, name + ".tmx"));
}
