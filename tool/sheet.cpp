// Tile sheets: writing a group as an indexed sheet, and taking a group from any sheet,
// exactly where its colours allow and otherwise through the colour reduction.
#include "tool/sheet.h"

#include <cstring>
#include <unordered_map>

#include "tool/quantize.h"
#include "tool/refusal.h"

Picture SheetOfTiles(const TileData& tiles, const Palette256& palette) {
  const int count = int(tiles.tiles.size());
  const int rows = count == 0 ? 1 : (count + SHEET_COLUMNS - 1) / SHEET_COLUMNS;
  Picture sheet = IndexedPicture(16 * SHEET_COLUMNS, 16 * rows, palette);
  for (int t = 0; t < count; t++) {
    const int left = 16 * (t % SHEET_COLUMNS), top = 16 * (t / SHEET_COLUMNS);
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) sheet.At(left + x, top + y) = tiles.tiles[t][y * 16 + x];
  }
  return sheet;
}

int SheetCells(int extent, int margin, int spacing) {
  const int room = extent - 2 * margin;
  return room < 16 ? 0 : (room + spacing) / (16 + spacing);
}

namespace {

// Where pixel i of tile t lies in the sheet.
struct Cells {
  int columns, margin, spacing;
  size_t Pixel(const Picture& sheet, int t, int i) const {
    const int x = margin + (t % columns) * (16 + spacing) + i % 16;
    const int y = margin + (t / columns) * (16 + spacing) + i / 16;
    return size_t(y) * sheet.width + x;
  }
};

TileData EmptyGroup(int count) {
  TileData tiles;
  std::memcpy(tiles.header.CODE, TILE_SIGNATURE, sizeof TILE_SIGNATURE);
  tiles.header.MaxTile = uint16_t(count);
  tiles.tiles.resize(count);
  return tiles;
}

void FromIndexed(const std::string& file, const Picture& sheet, const Cells& cells, bool any_index,
                 TileData& out) {
  for (size_t t = 0; t < out.tiles.size(); t++) {
    for (int i = 0; i < TILE_BYTES; i++) {
      const uint8_t index = sheet.pixels[cells.Pixel(sheet, int(t), i)];
      if (index > 131 && !any_index)
        Refuse(file, "an indexed sheet may use only the tile colours 0..131, and tile " +
                         std::to_string(t) + " uses index " + std::to_string(index));
      out.tiles[t][i] = index;
    }
  }
  std::memcpy(out.header.PaletteData, sheet.palette.data(), 132 * 3);
}

uint32_t Rgb(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }

// At most 131 opaque colours besides black: taken exactly, in the order they first
// appear, after black. False when there are more.
bool FromFewColours(const Picture& sheet, const Cells& cells, TileData& out) {
  std::unordered_map<uint32_t, uint8_t> index{{0u, 0}};
  for (size_t t = 0; t < out.tiles.size(); t++) {
    for (int i = 0; i < TILE_BYTES; i++) {
      const uint8_t* p = &sheet.pixels[4 * cells.Pixel(sheet, int(t), i)];
      if (p[3] == 0) {
        out.tiles[t][i] = 0;
        continue;
      }
      auto [at, added] = index.emplace(Rgb(p), uint8_t(index.size()));
      if (added && index.size() > 132) return false;
      out.tiles[t][i] = at->second;
    }
  }
  for (const auto& [rgb, i] : index) {
    out.header.PaletteData[i][0] = uint8_t(rgb >> 16);
    out.header.PaletteData[i][1] = uint8_t(rgb >> 8);
    out.header.PaletteData[i][2] = uint8_t(rgb);
  }
  return true;
}

uint32_t Level(const uint8_t* p) {
  return uint32_t(p[0] >> 2) << 12 | uint32_t(p[1] >> 2) << 6 | (p[2] >> 2);
}

void FromManyColours(const Picture& sheet, const Cells& cells, TileData& out) {
  std::unordered_map<uint32_t, uint32_t> slot;  // level -> position in the histogram
  std::vector<uint32_t> levels, counts;
  for (size_t t = 0; t < out.tiles.size(); t++) {
    for (int i = 0; i < TILE_BYTES; i++) {
      const uint8_t* p = &sheet.pixels[4 * cells.Pixel(sheet, int(t), i)];
      if (p[3] == 0) continue;
      auto [at, added] = slot.emplace(Level(p), uint32_t(levels.size()));
      if (added) levels.push_back(Level(p)), counts.push_back(0);
      counts[at->second]++;
    }
  }
  Progress("reducing " + std::to_string(levels.size()) + " colours to 132");
  const Reduction reduction = ReduceColours(levels, counts);
  for (size_t t = 0; t < out.tiles.size(); t++) {
    for (int i = 0; i < TILE_BYTES; i++) {
      const uint8_t* p = &sheet.pixels[4 * cells.Pixel(sheet, int(t), i)];
      out.tiles[t][i] = p[3] == 0 ? 0 : reduction.index_of[slot.at(Level(p))];
    }
  }
  for (int i = 0; i < 132 * 3; i++)
    out.header.PaletteData[i / 3][i % 3] = LevelToByte(reduction.levels[i]);
}

}  // namespace

TileData TilesFromSheet(const std::string& file, const Picture& sheet,
                        const SheetOptions& options) {
  if (options.margin < 0 || options.spacing < 0)
    Refuse(file, "margin and spacing must not be negative");
  const int columns = SheetCells(sheet.width, options.margin, options.spacing);
  const long whole = long(columns) * SheetCells(sheet.height, options.margin, options.spacing);
  const long count = options.count < 0 ? whole : options.count;
  if (count > whole)
    Refuse(file, "holds " + std::to_string(whole) + " whole 16x16 cells, fewer than the " +
                     std::to_string(count) + " asked for");
  if (count > TILE_COUNT)
    Refuse(file,
           "holds " + std::to_string(count) + " tiles, more than the 1000 a tile group can have");
  TileData out = EmptyGroup(int(count));
  const Cells cells{columns > 0 ? columns : 1, options.margin, options.spacing};
  if (sheet.indexed) FromIndexed(file, sheet, cells, options.any_index, out);
  else if (!FromFewColours(sheet, cells, out)) FromManyColours(sheet, cells, out);
  return out;
}
