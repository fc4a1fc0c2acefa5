// Tile sheets: writing a group as an indexed sheet, and taking a group from any sheet,
// exactly where its colours allow and otherwise through the colour reduction.
#include "tool/sheet.h"

#include <array>
#include <cstring>
#include <string>
#include <unordered_map>

#include "tool/quantize.h"
#include "tool/refusal.h"

Picture SheetOfTiles(const TileData& tiles, const Palette256& palette, int columns) {
  const int count = int(tiles.tiles.size());
  const int rows = count == 0 ? 1 : (count + columns - 1) / columns;
  Picture sheet = IndexedPicture(16 * columns, 16 * rows, palette);
  for (int t = 0; t < count; t++) {
    const int left = 16 * (t % columns), top = 16 * (t / columns);
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) sheet.At(left + x, top + y) = tiles.tiles[t][y * 16 + x];
  }
  return sheet;
}

namespace {
constexpr char kColumns[] = "columns=";
}

int GroupColumns(const TileData& tiles) {
  const char* code = tiles.header.CODE;
  const size_t size = sizeof tiles.header.CODE;
  const char* nul = static_cast<const char*>(std::memchr(code, 0, size));
  if (!nul) return SHEET_COLUMNS;
  const size_t at = size_t(nul - code) + 1, key = sizeof kColumns - 1;
  if (at + key >= size || std::memcmp(code + at, kColumns, key) != 0) return SHEET_COLUMNS;
  int columns = 0;
  for (size_t i = at + key; i < size && code[i]; i++) {
    if (code[i] < '0' || code[i] > '9' || columns > TILE_COUNT) return SHEET_COLUMNS;
    columns = columns * 10 + (code[i] - '0');
  }
  return columns >= 1 && columns <= TILE_COUNT ? columns : SHEET_COLUMNS;
}

void SetGroupColumns(TileData& tiles, int columns) {
  char* code = tiles.header.CODE;
  const size_t at = strnlen(code, sizeof tiles.header.CODE) + 1;
  const std::string text = kColumns + std::to_string(columns);
  if (at + text.size() < sizeof tiles.header.CODE)
    std::memcpy(code + at, text.c_str(), text.size() + 1);
}

long SheetCells(long extent, long margin, long spacing, long size) {
  const long room = extent - 2 * margin;
  return room < size ? 0 : (room + spacing) / (size + spacing);
}

namespace {

// Where pixel i of tile t lies in the sheet: sheet tile t / per_tile, and within it the
// 16x16 part t % per_tile in reading order.
struct Cells {
  long columns, margin, spacing;
  int tile_width, tile_height;
  size_t Pixel(const Picture& sheet, int t, int i) const {
    const int across = tile_width / 16, per_tile = across * (tile_height / 16);
    const int big = t / per_tile, part = t % per_tile;
    const long x =
        margin + (big % columns) * (tile_width + spacing) + 16 * (part % across) + i % 16;
    const long y =
        margin + (big / columns) * (tile_height + spacing) + 16 * (part / across) + i / 16;
    return size_t(y) * sheet.width + size_t(x);
  }
};

TileData EmptyGroup(int count) {
  TileData tiles;
  std::memcpy(tiles.header.CODE, TILE_SIGNATURE, sizeof TILE_SIGNATURE);
  tiles.header.MaxTile = uint16_t(count);
  tiles.tiles.resize(count);
  return tiles;
}

// An indexed sheet keeps its indices when it uses only 0..131, index 0 is black or
// transparent, and every other index it uses is opaque; "" then, else why not.
std::string WhyNotKept(const Picture& sheet, const Cells& cells, size_t count) {
  std::array<bool, 256> used{};
  for (size_t t = 0; t < count; t++)
    for (int i = 0; i < TILE_BYTES; i++) used[sheet.pixels[cells.Pixel(sheet, int(t), i)]] = true;
  for (int index = 0; index < 256; index++) {
    if (!used[index]) continue;
    if (index > 131) return "it uses index " + std::to_string(index) + ", above 131";
    if (index > 0 && sheet.alpha[index] < 255)
      return "its index " + std::to_string(index) + " is not opaque";
  }
  const uint8_t* zero = &sheet.palette[0];
  if (used[0] && sheet.alpha[0] >= 128 && (zero[0] | zero[1] | zero[2]) != 0)
    return "its index 0 is neither black nor transparent";
  return "";
}

void FromIndexed(const Picture& sheet, const Cells& cells, TileData& out) {
  for (size_t t = 0; t < out.tiles.size(); t++)
    for (int i = 0; i < TILE_BYTES; i++)
      out.tiles[t][i] = sheet.pixels[cells.Pixel(sheet, int(t), i)];
  std::memcpy(out.header.PaletteData, sheet.palette.data(), 132 * 3);
}

constexpr int32_t kTransparent = -1;

// The colour of every pixel taken, as 0xRRGGBB or kTransparent: alpha below half is
// transparent, at or above half composited over black. Counts the partly transparent.
std::vector<int32_t> TakenColours(const Picture& sheet, const Cells& cells, size_t count,
                                  size_t* partly) {
  std::vector<int32_t> out(count * TILE_BYTES);
  for (size_t t = 0; t < count; t++)
    for (int i = 0; i < TILE_BYTES; i++) {
      const size_t at = cells.Pixel(sheet, int(t), i);
      uint8_t rgba[4];
      if (sheet.indexed) {
        const uint8_t index = sheet.pixels[at];
        std::memcpy(rgba, &sheet.palette[3 * index], 3);
        rgba[3] = sheet.alpha[index];
      } else {
        std::memcpy(rgba, &sheet.pixels[4 * at], 4);
      }
      const int a = rgba[3];
      *partly += a != 0 && a != 255;
      int32_t rgb = kTransparent;
      if (a >= 128) {
        rgb = 0;
        for (int k = 0; k < 3; k++) rgb = rgb << 8 | (rgba[k] * a + 127) / 255;
      }
      out[t * TILE_BYTES + i] = rgb;
    }
  return out;
}

// At most 131 colours besides black: taken exactly, in the order they first appear,
// after black. False when there are more.
bool FromFewColours(const std::vector<int32_t>& colours, TileData& out) {
  std::unordered_map<int32_t, uint8_t> index{{0, 0}};
  for (size_t p = 0; p < colours.size(); p++) {
    uint8_t& pixel = out.tiles[p / TILE_BYTES][p % TILE_BYTES];
    if (colours[p] == kTransparent) {
      pixel = 0;
      continue;
    }
    auto [at, added] = index.emplace(colours[p], uint8_t(index.size()));
    if (added && index.size() > 132) return false;
    pixel = at->second;
  }
  for (const auto& [rgb, i] : index) {
    out.header.PaletteData[i][0] = uint8_t(rgb >> 16);
    out.header.PaletteData[i][1] = uint8_t(rgb >> 8);
    out.header.PaletteData[i][2] = uint8_t(rgb);
  }
  return true;
}

// The 6-bit colour the display shows for 0xRRGGBB.
uint32_t Level(int32_t rgb) {
  return uint32_t(rgb >> 18 & 63) << 12 | uint32_t(rgb >> 10 & 63) << 6 | uint32_t(rgb >> 2 & 63);
}

void FromManyColours(const std::vector<int32_t>& colours, TileData& out) {
  std::unordered_map<uint32_t, uint32_t> slot;  // level -> position in the histogram
  std::vector<uint32_t> levels, counts;
  for (const int32_t rgb : colours) {
    if (rgb == kTransparent) continue;
    auto [at, added] = slot.emplace(Level(rgb), uint32_t(levels.size()));
    if (added) levels.push_back(Level(rgb)), counts.push_back(0);
    counts[at->second]++;
  }
  Progress("reducing " + std::to_string(levels.size()) + " colours to 132");
  const Reduction reduction = ReduceColours(levels, counts);
  for (size_t p = 0; p < colours.size(); p++)
    out.tiles[p / TILE_BYTES][p % TILE_BYTES] =
        colours[p] == kTransparent ? 0 : reduction.index_of[slot.at(Level(colours[p]))];
  for (int i = 0; i < 132 * 3; i++)
    out.header.PaletteData[i / 3][i % 3] = LevelToByte(reduction.levels[i]);
}

std::string Size(long w, long h) { return std::to_string(w) + "x" + std::to_string(h); }

// Pixels at the right and bottom that no whole tile covers (a last gap of spacing aside).
void WarnLeftOver(const std::string& file, const Picture& sheet, const SheetOptions& o,
                  long columns, long rows) {
  const auto left = [&](long extent, long cells, long size) {
    const long over = extent - 2L * o.margin - cells * size - (cells - 1) * o.spacing;
    return over > o.spacing ? over : 0;
  };
  const long right = left(sheet.width, columns, o.tile_width),
             bottom = left(sheet.height, rows, o.tile_height);
  if (right || bottom)
    Warn(file, std::to_string(right) + " pixels at the right and " + std::to_string(bottom) +
                   " at the bottom lie beyond the last whole " + Size(o.tile_width, o.tile_height) +
                   " tile; ignored");
}

}  // namespace

TileData TilesFromSheet(const std::string& file, const Picture& sheet, const SheetOptions& o) {
  if (o.margin < 0 || o.spacing < 0) Refuse(file, "margin and spacing must not be negative");
  if (o.tile_width < 16 || o.tile_height < 16 || o.tile_width % 16 || o.tile_height % 16)
    Refuse(file, "tiles of " + Size(o.tile_width, o.tile_height) + " are not multiples of 16");
  const long columns = SheetCells(sheet.width, o.margin, o.spacing, o.tile_width),
             rows = SheetCells(sheet.height, o.margin, o.spacing, o.tile_height);
  const long whole = columns * rows, count = o.count < 0 ? whole : o.count;
  const long per_tile = long(o.tile_width / 16) * (o.tile_height / 16);
  const std::string tile = Size(o.tile_width, o.tile_height) + " tile";
  if (count > whole)
    Refuse(file, "holds " + std::to_string(whole) + " whole " + tile + "s, fewer than the " +
                     std::to_string(count) + " asked for");
  if (count * per_tile > TILE_COUNT)
    Refuse(file, "holds " + std::to_string(count * per_tile) +
                     " tiles of 16x16, more than the 1000 a tile group can have");
  // A count of 0 is asked for (a group of no tiles read back); finding none is not.
  if (whole == 0 && o.count < 0)
    Refuse(file, "a sheet of " + Size(sheet.width, sheet.height) + " pixels holds no whole " +
                     tile + (o.margin || o.spacing ? " within its margin and spacing" : ""));
  if (o.count < 0) WarnLeftOver(file, sheet, o, columns, rows);
  TileData out = EmptyGroup(int(count * per_tile));
  // A sheet of 16x16 tiles keeps its layout in Tiled; larger tiles are cut in reading
  // order, which no column count gives back.
  if (per_tile == 1 && !o.any_index) SetGroupColumns(out, int(columns));
  const Cells cells{columns, o.margin, o.spacing, o.tile_width, o.tile_height};
  if (sheet.indexed && o.any_index) {
    FromIndexed(sheet, cells, out);
    return out;
  }
  const std::string why = sheet.indexed ? WhyNotKept(sheet, cells, out.tiles.size()) : "";
  if (sheet.indexed && why.empty()) {
    FromIndexed(sheet, cells, out);
    std::memset(out.header.PaletteData[0], 0, 3);
    return out;
  }
  if (sheet.indexed)
    Warn(file, "an indexed sheet keeps its indices only as tile colours 0..131, and " + why +
                   ": taken by its colours");
  size_t partly = 0;
  const std::vector<int32_t> colours = TakenColours(sheet, cells, out.tiles.size(), &partly);
  if (partly)
    Warn(file, std::to_string(partly) +
                   " pixels are partly transparent: below half alpha taken as transparent, the "
                   "rest composited over black");
  if (!FromFewColours(colours, out)) FromManyColours(colours, out);
  return out;
}
