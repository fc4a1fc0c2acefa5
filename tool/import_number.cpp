// The tile group of an imported map: each distinct bitmap once, numbered so that as many
// cells as possible use 0..255 (the numbers the editor can paint), most-used first. Tile
// 0 is what layer 1 shows as nothing, so it is never a picture that layer 1 shows.
#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>

#include "format/mapfile.h"
#include "tool/import.h"
#include "tool/refusal.h"
#include "tool/sheet.h"

namespace {

struct Group {
  std::array<uint8_t, 256> bitmap{};
  int uses = 0;
  bool on_upper = false;
  std::set<std::string> sources;  // the pictures over black that became this bitmap
};

std::string OverBlack(const CellPicture& p) {
  std::string key(768, '\0');
  for (int k = 0; k < 256; k++)
    for (int c = 0; c < 3; c++) key[3 * k + c] = char(p.rgba[4 * k + c]);
  return key;
}

// The group of every picture, and the groups in the order first seen.
std::vector<Group> GroupBitmaps(const Pictures& pictures, const Indexed& indexed,
                                std::vector<int>& group_of) {
  std::vector<Group> groups;
  std::unordered_map<std::string, int> index;
  group_of.resize(pictures.distinct.size());
  for (size_t i = 0; i < pictures.distinct.size(); i++) {
    const auto& b = indexed.bitmaps[i];
    const auto [at, added] = index.emplace(
        std::string(reinterpret_cast<const char*>(b.data()), b.size()), int(groups.size()));
    if (added) groups.push_back(Group{b, 0, false, {}});
    group_of[i] = at->second;
    groups[at->second].sources.insert(OverBlack(pictures.distinct[i]));
  }
  for (size_t cell = 0; cell < pictures.lower.size(); cell++) {
    groups[group_of[pictures.lower[cell]]].uses++;
    if (pictures.upper[cell] < 0) continue;
    Group& g = groups[group_of[pictures.upper[cell]]];
    g.uses++;
    g.on_upper = true;
  }
  return groups;
}

// The groups in numbering order: tile 0 first, then by use.
std::vector<int> Order(std::vector<Group>& groups) {
  int zero = -1;
  for (size_t g = 0; g < groups.size() && zero < 0; g++)
    if (std::all_of(groups[g].bitmap.begin(), groups[g].bitmap.end(),
                    [](uint8_t v) { return v == 0; }))
      zero = int(g);
  if (zero < 0) {
    for (size_t g = 0; g < groups.size(); g++)
      if (!groups[g].on_upper && (zero < 0 || groups[g].uses > groups[zero].uses)) zero = int(g);
  }
  if (zero < 0) {
    // Every picture is shown on layer 1: an empty tile 0 of its own.
    groups.push_back(Group{});
    zero = int(groups.size()) - 1;
  }
  std::vector<int> order;
  for (size_t g = 0; g < groups.size(); g++)
    if (int(g) != zero) order.push_back(int(g));
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return groups[a].uses > groups[b].uses; });
  order.insert(order.begin(), zero);
  return order;
}

}  // namespace

void NumberTiles(const std::string& file, const Pictures& pictures, const Indexed& indexed,
                 MapData& map, TileData& tiles, ImportLosses& losses) {
  std::vector<int> group_of;
  std::vector<Group> groups = GroupBitmaps(pictures, indexed, group_of);
  for (const Group& g : groups) losses.merged += int(g.sources.size()) - 1;
  const std::vector<int> order = Order(groups);
  if (order.size() > size_t(TILE_COUNT))
    Refuse(file, "needs " + std::to_string(order.size()) +
                     " distinct 16x16 tiles, more than the 1000 a tile group can have");
  std::vector<uint16_t> number(groups.size());
  std::memcpy(tiles.header.CODE, TILE_SIGNATURE, sizeof TILE_SIGNATURE);
  tiles.header.MaxTile = uint16_t(order.size());
  std::memcpy(tiles.header.PaletteData, indexed.palette, sizeof indexed.palette);
  tiles.tiles.resize(order.size());
  for (size_t n = 0; n < order.size(); n++) {
    number[order[n]] = uint16_t(n);
    std::memcpy(tiles.tiles[n].data(), groups[order[n]].bitmap.data(), TILE_BYTES);
  }
  map.header.MaxX = uint16_t(pictures.columns);
  map.header.MaxY = uint16_t(pictures.rows);
  std::memcpy(map.header.code, MAP_SIGNATURE, sizeof MAP_SIGNATURE);
  std::memcpy(map.header.PaletteData, indexed.palette, sizeof indexed.palette);
  map.cells.assign(pictures.lower.size(), _MAP{});
  for (size_t cell = 0; cell < pictures.lower.size(); cell++) {
    _MAP& c = map.cells[cell];
    c.TileNum[0] = number[group_of[pictures.lower[cell]]];
    c.TileNum[1] = pictures.upper[cell] < 0 ? 0 : number[group_of[pictures.upper[cell]]];
    losses.unpaintable += c.TileNum[0] > 255 || c.TileNum[1] > 255;
  }
}
