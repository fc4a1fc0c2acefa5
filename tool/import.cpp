// from-tmx of a Tiled user's own map: read it, draw it, make its tile group, and write
// the map and the group only when all of it worked; the losses are told afterwards, one
// line for each kind.
#include "tool/import.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tool/hostfiles.h"
#include "tool/refusal.h"

namespace {

// Turns a Tiled map into a map file and a tile group, and reports what was lost. ImportTiledFile
// settles the group's name, reads the input by its format and hands it to ImportTiledMap, which
// passes one tally of losses through every step and has Warnings put it into words. Files are
// written only after the conversion, and warnings follow the writes. WrittenByUs is a separate
// test for the tool's own TMX files.
std::string Count(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::vector<std::string> Warnings(const TiledMap& map, const ImportLosses& l, int tiles) {
  std::vector<std::string> out;
  // The counts are passed as the condition, so a zero count adds no line, though its text is built
  // all the same.
  const auto add = [&](bool when, const std::string& text) {
    if (when) out.push_back(text);
  };
  add(l.objects, Count(l.objects, "object", "objects") +
                     " ignored: a map file holds no objects (only the event property of "
                     "objects in a layer named events)");
  add(l.image_layers, Count(l.image_layers, "image layer", "image layers") + " ignored");
  add(l.hidden_layers, Count(l.hidden_layers, "hidden layer", "hidden layers") + " skipped");
  add(map.properties, Count(map.properties, "custom property", "custom properties") + " ignored");
  add(l.animated, Count(l.animated, "cell shows an animated tile", "cells show animated tiles") +
                      ": only the first frame is kept");
  add(l.missing_tiles, Count(l.missing_tiles, "tile", "tiles") +
                           " of the layers have no picture in their tileset and are drawn empty");
  add(l.attribute_values,
      Count(l.attribute_values, "attribute value", "attribute values") + " above 255 ignored");
  char psnr[64];
  std::snprintf(psnr, sizeof psnr, "%.1f", l.psnr);
  // l.colours stays 0 when the colours fitted exactly, so the PSNR is shown only after a
  // reduction.
  add(l.colours,
      "colours reduced from " + std::to_string(l.colours) + " to 132 (PSNR " + psnr + " dB)");
  add(l.merged, Count(l.merged, "tile", "tiles") +
                    " merged: pictures that differ in Tiled became the same tile in the "
                    "colour reduction");
  add(l.semi_transparent_cells,
      "semi-transparency approximated in " + Count(l.semi_transparent_cells, "cell", "cells") +
          " of layer 1: alpha below half is transparent, the rest is drawn over black");
  add(l.unpaintable, Count(l.unpaintable, "cell uses", "cells use") +
                         " tile numbers above 255, which the editor cannot paint (the map has " +
                         std::to_string(tiles) + " distinct tiles)");
  return out;
}

// isalnum is undefined for negative values, which a plain char above 127 may have, hence the cast.
bool DosChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

std::string Upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// NAME.EXT of up to 8 and 3 such characters, upper case; "" when name is not one.
std::string DosName(const std::string& name) {
  // Splits at the first dot, so a second one lands in the extension and fails DosChar: "A.B.C"
  // gives the extension "B.C" and is refused.
  const size_t dot = name.find('.');
  const std::string stem = name.substr(0, dot), ext = dot == name.npos ? "" : name.substr(dot + 1);
  if (stem.empty() || stem.size() > 8 || ext.size() > 3) return "";
  for (char c : stem + ext)
    if (!DosChar(c)) return "";
  return Upper(name);
}

// The tile group beside a map: its stem's first 8 letters, digits, _ and -, and .TIL.
std::string GroupNameFor(const std::string& map_path) {
  std::string stem;
  // Unfit characters are dropped, not replaced: "my map (2).map" becomes "MYMAP2.TIL".
  for (char c : StemOf(map_path))
    if (DosChar(c) && stem.size() < 8) stem += c;
  return Upper(stem.empty() ? "TILES" : stem) + ".TIL";
}

}  // namespace

Imported ImportTiledMap(const TiledMap& map, const std::string& tile_file_name) {
  Imported out;
  // Each step below adds to this tally, so Warnings has to come after CarryData.
  ImportLosses losses;
  const Pictures pictures = CellPictures(map, losses);
  const Indexed indexed = IndexColours(pictures, losses);
  // Must come before CarryData, which checks events against MaxX and MaxY in the header and writes
  // into the cells of out.map.
  NumberTiles(map.file, pictures, indexed, out.map, out.tiles, losses);
  // Copies at most one byte less than the field holds, so a long name is cut and the last byte is
  // left as it was.
  std::memcpy(out.map.header.TileFileName, tile_file_name.data(),
              std::min(tile_file_name.size(), sizeof out.map.header.TileFileName - 1));
  CarryData(map, out.map, losses);
  out.warnings = Warnings(map, losses, int(out.tiles.tiles.size()));
  return out;
}

void ImportTiledFile(const std::string& in, const std::string& out, const std::string& tiles_out,
                     const std::string& tilegroup_name, bool allow_outside) {
  // This name goes into the map's header. An explicit tilegroup_name wins, then the file name of
  // tiles_out, then this default, which is built from DOS characters and needs no check.
  std::string name = GroupNameFor(out);
  if (!tilegroup_name.empty()) {
    name = DosName(tilegroup_name);
    if (name.empty())
      Refuse(in, "the tile group name \"" + tilegroup_name +
                     "\" is not a DOS name (up to 8 letters, digits, _ or -, and an extension "
                     "of up to 3)");
  } else if (!tiles_out.empty()) {
    name = DosName(FileNameOf(tiles_out));
    if (name.empty())
      Refuse(in, "the map must name its tile group with a DOS name, which \"" +
                     FileNameOf(tiles_out) + "\" is not: give --tilegroup-name as well");
  }
  // With tiles_out the group goes to exactly that path, even if tilegroup_name puts another name
  // in the header.
  const std::string group_path = tiles_out.empty() ? JoinPath(FolderOf(out), name) : tiles_out;
  // Any other extension is read as TMX.
  const bool json = HasExtension(in, ".json") || HasExtension(in, ".tmj");
  const TiledMap map = json ? ReadTiledJson(in, allow_outside) : ReadTiledTmx(in, allow_outside);
  const Imported imported = ImportTiledMap(map, name);
  // Both files are complete in memory before either is written, so a map that cannot be converted
  // leaves the outputs untouched.
  const Bytes map_bytes = MapBytes(imported.map), tile_bytes = TileBytes(imported.tiles);
  std::error_code error;
  // Has to be found out before the write, while the old contents are still there. A group with the
  // same bytes does not count as replaced, and the error argument keeps a failed lookup from
  // throwing.
  const bool replaced = std::filesystem::is_regular_file(group_path, error) &&
                        ReadFileBytes(group_path) != tile_bytes;
  // The group goes first, so that a map is not written when the group it names could not be.
  WriteFileBytes(group_path, tile_bytes);
  WriteFileBytes(out, map_bytes);
  for (const std::string& warning : imported.warnings) Warn(in, warning);
  if (replaced) Warn(in, "the tile group " + group_path + " that was there is replaced");
}

bool WrittenByUs(const std::string& tmx) {
  const Bytes bytes = ReadFileBytes(tmx);
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size())) return true;  // the reader says why
  const pugi::xml_node map = doc.child("map");
  // rfind with position 0 tests for a prefix, and only properties of the map element itself are
  // looked at, not those of its layers.
  for (pugi::xml_node p : map.child("properties").children("property"))
    if (std::string(p.attribute("name").value()).rfind("tarnek.", 0) == 0) return true;
  // A tileset taken straight from a .til file marks the tool's own output too. An embedded tileset
  // has no source, which reads as an empty string and does not match.
  for (pugi::xml_node set : map.children("tileset"))
    if (HasExtension(set.attribute("source").value(), ".til")) return true;
  return false;
}
