// Seeds and fixtures for the TMX and PNG sheet targets.
#include "tests/fuzz/fuzz_tool.h"

#include <cstring>

#include "tests/tool_sheet.h"
#include "tool/sheet.h"
#include "tool/tmx.h"

namespace {

// The fixtures come from fixed formulas, so each run yields the same maps, tiles and pictures.
// WriteTmxFolder builds a small map in memory and lets WriteTmx write it with its tilesets;
// TmxSeeds reads those files back and splices their text into variants, so it must be given a
// folder that WriteTmxFolder has already filled. PngSeeds needs no folder and draws its sheets
// directly.
Palette256 Stand() {
  Palette256 p{};
  for (int i = 0; i < 768; i++) p[i] = uint8_t(i * 7);
  return p;
}

// Pixels run through the indices 0 to colours - 1, tile t starting at t * 31 % colours. The
// default of 140 goes past the 132 colours a tile group's header carries; pass 132 to stay within
// them.
TileData Group(int n, int colours = 140) {
  TileData tiles;
  std::memcpy(tiles.header.CODE, TILE_SIGNATURE, sizeof TILE_SIGNATURE);
  tiles.header.MaxTile = uint16_t(n);
  tiles.tiles.resize(n);
  for (int t = 0; t < n; t++)
    for (int i = 0; i < 256; i++) tiles.tiles[t][i] = uint8_t((t * 31 + i) % colours);
  return tiles;
}

std::string Text(const std::string& path) {
  const Bytes b = ReadFileBytes(path);
  return std::string(b.begin(), b.end());
}

// Changes the first match only and returns the text as it was if there is none, so the
// embedded_tileset seed depends on the exact spelling WriteTmx gives the tag.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The first layer's data replaced by `data`.
std::string WithData(const std::string& tmx, const std::string& data) {
  // The 7 is the length of the closing tag. The text must contain a data element; the opening tag
  // is matched without its end because it may have attributes.
  const size_t begin = tmx.find("<data"), end = tmx.find("</data>") + 7;
  return tmx.substr(0, begin) + data + tmx.substr(end);
}

Bytes Rgba(int w, int h, uint32_t (*colour)(int, int)) {
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint32_t c = colour(x, y);
      // A colour is 0xRRGGBBAA, taken from the top byte down: 0x000000FF is opaque black.
      for (int k = 0; k < 4; k++) rgba[(size_t(y) * w + x) * 4 + k] = uint8_t(c >> (24 - 8 * k));
    }
  return RgbaPng(w, h, rgba);
}

}  // namespace

void WriteTmxFolder(const std::string& folder) {
  MapData map;
  // The count of 18 takes in the closing NUL, as does the 6 for the name below.
  std::memcpy(map.header.code, "Map Editer File!!", 18);
  map.header.MaxX = 5;
  map.header.MaxY = 4;
  std::memcpy(map.header.TileFileName, "G.TIL", 6);
  map.header.EneryMax = 3;
  map.cells.resize(20);
  for (int i = 0; i < 20; i++) {
    map.cells[i].TileNum[0] = uint16_t(i % 12);
    // Cells 0, 3, 6 and so on get 1000 + i in the second number, the others 0.
    map.cells[i].TileNum[1] = uint16_t(i % 3 ? 0 : 1000 + i);
    map.cells[i].Galsu = uint8_t(i % 4);
    // Cells 0, 5, 10 and 15 get values with the top bit set, up to 0xFFFFFFFF; read as signed they
    // are -16, -11, -6 and -1.
    map.cells[i].ExecuteEvent = i % 5 ? 0 : 0xFFFFFFF0u + uint32_t(i);
  }
  map.after = {1, 2, 3};
  WriteTmx(folder, "SEED", map, Group(12), "G", Stand());
}

std::vector<std::pair<std::string, std::string>> TmxSeeds(const std::string& folder) {
  const std::string tmx = Text(folder + "/SEED.tmx"), tsx = Text(folder + "/G.tsx");
  std::string csv, tiles;
  // In SEED.tmx the tileset G starts at gid 257, so these are its 12 tiles in turn.
  for (int i = 0; i < 20; i++) csv += (i ? "," : "") + std::to_string(257 + i % 12);
  for (int i = 0; i < 20; i++) tiles += "<tile gid=\"" + std::to_string(257 + i % 5) + "\"/>";
  // Skipping the 8 characters of the tag's name keeps the attributes and contents, which can then
  // follow the firstgid attribute in the map.
  std::string embedded = tsx.substr(tsx.find("<tileset") + 8);
  embedded = embedded.substr(0, embedded.find("</tileset>"));
  const std::string scratch =
      "<?xml version=\"1.0\"?><map version=\"1.8\" orientation=\"orthogonal\" "
      "renderorder=\"right-down\" width=\"5\" "
      "height=\"4\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\"><tileset firstgid=\"1\" "
      "source=\"G.tsx\"/>"
      "<layer id=\"1\" name=\"Tile Layer 1\" width=\"5\" height=\"4\"><data encoding=\"csv\">" +
      csv +
      "</data></layer><objectgroup id=\"2\" name=\"events\"><object id=\"1\" x=\"20\" "
      "y=\"3\"><properties>"
      "<property name=\"event\" type=\"int\" "
      "value=\"-5\"/></properties></object></objectgroup></map>";
  return {
      {"seed", tmx},
      {"csv", WithData(tmx, "<data encoding=\"csv\">" + csv + "</data>")},
      {"xml_tiles", WithData(tmx, "<data>" + tiles + "</data>")},
      {"plain_base64", WithData(tmx,
                                "<data "
                                "encoding=\"base64\">"
                                "AQEAAAIBAAADAQAABAEAAAUBAAAGAQAABwEAAAgBAAAJAQAACgEAAAsBAAAMAQAADQ"
                                "EAAA4BAAAPAQAAEAEAABEBAAASAQAAEwEAABQBAAA=</data>")},
      {"embedded_tileset", Replaced(tmx, "<tileset firstgid=\"257\" source=\"G.tsx\" />",
                                    "<tileset firstgid=\"257\"" + embedded + "</tileset>")},
      {"scratch", scratch},
  };
}

std::vector<std::pair<std::string, Bytes>> PngSeeds() {
  Palette256 palette{};
  for (int i = 0; i < 768; i++) palette[i] = uint8_t(i * 3);
  return {
      {"indexed", PngBytes(SheetOfTiles(Group(23, 132), palette))},
      {"indexed_high", PngBytes(SheetOfTiles(Group(23), palette))},
      {"few_colours",
       Rgba(48, 32,
            [](int x, int y) -> uint32_t { return (x / 16 + y / 16) % 3 * 0x40404000u + 0xFF; })},
      {"many_colours", Rgba(64, 48,
                            [](int x, int y) -> uint32_t {
                              // Every seventh column, from column 0, is fully transparent.
                              return uint32_t(x * 4) << 24 | uint32_t(y * 5) << 16 |
                                     uint32_t(x * y) << 8 | (x % 7 ? 0xFF : 0);
                            })},
      {"one_cell",
       Rgba(16, 16, [](int x, int) -> uint32_t { return x < 8 ? 0x000000FFu : 0xFFFFFFFFu; })},
  };
}
