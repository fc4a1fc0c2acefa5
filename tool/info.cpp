// info and check.
#include "tool/info.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "format/mapfile.h"
#include "platform/hostfs/printable.h"
#include "tool/mapdata.h"
#include "tool/refusal.h"

using nlohmann::ordered_json;

namespace {

// Bytes as text up to the first NUL, with unprintable bytes as \xNN.
std::string Text(const char* bytes, size_t size) {
  std::string out;
  for (size_t i = 0; i < size && bytes[i]; i++) {
    const uint8_t c = uint8_t(bytes[i]);
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    // A backslash is doubled and bytes outside 32..126 become four characters, so byte 7 reads as
    // \x07 and cannot be confused with those letters standing in the file. The result is plain
    // ASCII, which JSON output needs: dump throws on text that is not valid UTF-8.
    out += c >= 32 && c < 127 && c != '\\' ? std::string(1, char(c)) : c == '\\' ? "\\\\" : escaped;
  }
  return out;
}

ordered_json MapInfo(const std::string& path, const Bytes& bytes) {
  const MapData map = ParseMap(path, bytes);
  const _MAPHEADER& h = map.header;
  ordered_json info{{"kind", "map"},
                    {"file", path},
                    {"length", bytes.size()},
                    {"expected_length", MapFileBytes(h)},
                    {"bytes_after", map.after.size()},
                    {"signature", Text(h.code, sizeof h.code)},
                    {"MaxX", h.MaxX},
                    {"MaxY", h.MaxY},
                    {"tile_group", Text(h.TileFileName, sizeof h.TileFileName)}};
  // An empty answer becomes a JSON null, so the key is there for scripts either way.
  const std::string beside = TileGroupBeside(path, map);
  info["tile_group_file"] = beside.empty() ? ordered_json(nullptr) : ordered_json(beside);
  info["EneryMax"] = h.EneryMax;
  ordered_json files = ordered_json::array();
  for (const auto& field : h.EneryFile) files.push_back(Text(field, sizeof field));
  info["EneryFile"] = files;
  // The end pointer uses sizeof as an element count, which holds only while the elements are one
  // byte wide.
  info["EneryDH"] = std::vector<int>(h.EneryDH, h.EneryDH + sizeof h.EneryDH);
  for (int layer = 0; layer < 2; layer++) {
    std::set<unsigned> used;
    for (const _MAP& cell : map.cells) used.insert(cell.TileNum[layer]);
    const std::string name = "layer" + std::to_string(layer);
    info["tiles_used"][name] = used.size();
    // The set is ordered, so its last entry is the highest number; taking it relies on the map
    // having at least one cell.
    info["highest_tile"][name] = *used.rbegin();
  }
  std::map<int, size_t> attributes;
  size_t events = 0;
  for (const _MAP& cell : map.cells) attributes[cell.Galsu]++, events += cell.ExecuteEvent != 0;
  // Keys go in by number, 2 before 10, because std::map sorts the ints and ordered_json keeps the
  // order of insertion.
  for (const auto& [value, count] : attributes) info["attributes"][std::to_string(value)] = count;
  info["events"] = events;
  return info;
}

ordered_json TileInfo(const std::string& path, const Bytes& bytes) {
  const TileData tiles = ParseTiles(path, bytes);
  std::set<uint8_t> colours;
  for (const TileBitmap& tile : tiles.tiles) colours.insert(tile.begin(), tile.end());
  // The expected length follows from the header alone: MaxTile 10 gives 438 + 2560 = 2998.
  return ordered_json{{"kind", "tiles"},
                      {"file", path},
                      {"length", bytes.size()},
                      {"expected_length", 438 + 256 * size_t(tiles.header.MaxTile)},
                      {"bytes_after", tiles.after.size()},
                      {"signature", Text(tiles.header.CODE, sizeof tiles.header.CODE)},
                      {"MaxTile", tiles.header.MaxTile},
                      {"colours_used", colours.size()}};
}

// Flattens nested objects into dotted keys, such as tiles_used.layer0.
void PrintValue(const std::string& key, const ordered_json& value) {
  if (value.is_object()) {
    for (const auto& [k, v] : value.items()) PrintValue(key + "." + k, v);
  } else {
    // Strings print without their quotes; dump puts null, numbers and arrays on one line as JSON.
    std::printf("%s: %s\n", key.c_str(),
                value.is_string() ? value.get<std::string>().c_str() : value.dump().c_str());
  }
}

// Reads, parses and then loads the tile group as separate stages, so that a refusal from each is
// reworded with the message quoted for that stage. All are reported under the map's path, even
// when the tile group is the file at fault.
std::string CheckMap(const std::string& path, const std::string& tiles_path) {
  MapData map;
  Bytes bytes;
  try {
    bytes = ReadFileBytes(path);
  } catch (const Refused& refused) {
    Refuse(path, "the editor refuses it (파일이 없습니다): " + refused.reason);
  }
  try {
    map = ParseMap(path, bytes);
  } catch (const Refused& refused) {
    Refuse(path, "the editor refuses it (맵 파일이 아닙니다): " + refused.reason);
  }
  const std::string name = TileGroupName(map.header);
  if (!TypeableName(name))
    Warn(path, "the tile group name \"" + name + "\" cannot be typed at the editor's prompt");
  const std::string group = tiles_path.empty() ? TileGroupBeside(path, map) : tiles_path;
  TileData tiles;
  // Must come before the plain test for an empty group: a name that leaves the folder would
  // otherwise be reported as merely not found. A group given with --tiles is not empty and passes
  // both tests.
  if (group.empty() && TileGroupOutside(map) && !OutsideNamesAllowed)
    Refuse(path, "the editor refuses it (타일 그룹 오류): its tile group name " + Printable(name) +
                     " leaves the map's folder");
  if (group.empty())
    Refuse(path, "the editor refuses it (타일 그룹 오류): its tile group " + Printable(name) +
                     " is not beside it (give --tiles to check it with another)");
  {
    try {
      tiles = LoadTiles(group);
    } catch (const Refused& refused) {
      Refuse(path,
             "the editor refuses it (타일 그룹 오류): " + refused.file + ": " + refused.reason);
    }
  }
  // Counts layer entries, not cells, so one cell can add two. With a group of 200 tiles, 300
  // counts as above 255 and as missing; 1000 counts as above 255 and as a checker, but not as
  // missing, since no group could hold it.
  size_t above_255 = 0, missing = 0, checker = 0;
  for (const _MAP& cell : map.cells)
    for (int layer = 0; layer < 2; layer++) {
      const unsigned n = cell.TileNum[layer];
      above_255 += n > 255;
      checker += n >= unsigned(TILE_COUNT);
      missing += n < unsigned(TILE_COUNT) && n >= tiles.tiles.size();
    }
  if (above_255)
    Warn(path, std::to_string(above_255) +
                   " tile numbers above 255, which the editor shows but cannot paint");
  if (checker)
    Warn(path, std::to_string(checker) + " tile numbers of 1000 or more, drawn as a checker");
  if (missing)
    Warn(path, std::to_string(missing) + " tile numbers the tile group lacks, drawn in colour 0");
  return path + ": the editor loads it (" + std::to_string(map.header.MaxX) + "x" +
         std::to_string(map.header.MaxY) + " cells)";
}

}  // namespace

bool TypeableName(const std::string& name) {
  if (name.empty() || name.size() > 12) return false;
  // Bytes from 128 up fail whether char is signed or not: they are either negative, so below 32,
  // or above 126.
  for (char c : name)
    if (c < 32 || c > 126 || (c >= 'a' && c <= 'z')) return false;
  return true;
}

ordered_json FileInfo(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  if (HasExtension(path, ".til")) return TileInfo(path, bytes);
  try {
    return MapInfo(path, bytes);
  } catch (const Refused& refused) {
    // Without the .til extension the file is tried as a map first. If it is no tile group either,
    // the map's refusal is the one passed on.
    if (IsTileGroup(path, bytes)) return TileInfo(path, bytes);
    throw;
  }
}

void PrintInfo(const ordered_json& info) {
  for (const auto& [key, value] : info.items()) PrintValue(key, value);
}

// Goes by the extension alone, unlike FileInfo: a tile group under another extension is checked as
// a map. tiles_path plays no part for a .til file.
std::string CheckFile(const std::string& path, const std::string& tiles_path) {
  if (!HasExtension(path, ".til")) return CheckMap(path, tiles_path);
  try {
    const TileData tiles = LoadTiles(path);
    return path + ": the editor takes it (" + std::to_string(tiles.header.MaxTile) + " tiles)";
  } catch (const Refused& refused) {
    Refuse(path, "the editor refuses it (사용할 수 없는 타일 그룹 파일입니다.): " + refused.reason);
  }
}
