// The screen of the walk, drawn into a Page a cell at a time.
#include "play/view.h"

#include <algorithm>
#include <cstring>

#include "format/tilepixels.h"
#include "lib/draw.h"

namespace {

constexpr int kCell = 16;
constexpr uint8_t kNoTile[TILE_BYTES] = {};

// The pixels the editor shows for tile n: the checker past the tile buffers, colour 0 for
// a number the group lacks.
const uint8_t* TilePixels(const PlayWorld& world, unsigned n) {
  if (n >= unsigned(TILE_COUNT)) return MISSING_TILE.pixels;
  return int(n) < world.tile_count ? world.tiles[n] : kNoTile;
}

// One tile at screen pixel (x, y), clipped to the Page; `keyed` skips colour 0.
void PutTile(const uint8_t* pixels, int x, int y, bool keyed, uint8_t* page) {
  const int x0 = std::max(0, -x), x1 = std::min(kCell, PAGE_WIDTH - x);
  const int y0 = std::max(0, -y), y1 = std::min(kCell, PAGE_HEIGHT - y);
  for (int j = y0; j < y1; j++) {
    const uint8_t* from = pixels + j * kCell;
    uint8_t* to = page + (y + j) * PAGE_WIDTH + x;
    if (!keyed) {
      // A whole row is a fixed-size copy the compiler inlines.
      if (x0 == 0 && x1 == kCell) std::memcpy(to, from, kCell);
      else std::memcpy(to + x0, from + x0, size_t(x1 - x0));
      continue;
    }
    for (int i = x0; i < x1; i++)
      if (from[i] != 0) to[i] = from[i];
  }
}

// The cells in view on one axis: from the first whose pixels reach the screen to the last.
void CellRange(int origin, int cells, int screen, int* first, int* last) {
  *first = std::max(0, origin >= 0 ? origin / kCell : 0);
  *last = std::min(cells - 1, (origin + screen - 1) / kCell);
}

}  // namespace

int ViewOrigin(int walker, int map_cells, int screen_pixels) {
  const int map_pixels = map_cells * kCell;
  if (map_pixels <= screen_pixels) return -(screen_pixels - map_pixels) / 2;
  return std::clamp(walker - screen_pixels / 2, 0, map_pixels - screen_pixels);
}

void DrawMapView(const PlayWorld& world, int left, int top, uint8_t* page) {
  // A map smaller than the screen leaves a border; a larger one covers the whole Page.
  if (left < 0 || top < 0) ClearPage(0, page);
  int x0, x1, y0, y1;
  CellRange(left, world.width, PAGE_WIDTH, &x0, &x1);
  CellRange(top, world.height, PAGE_HEIGHT, &y0, &y1);
  for (int cx = x0; cx <= x1; cx++) {
    for (int cy = y0; cy <= y1; cy++) {
      const _MAP& cell = world.cells[cx][cy];
      const int x = cx * kCell - left, y = cy * kCell - top;
      PutTile(TilePixels(world, cell.TileNum[0]), x, y, false, page);
      if (cell.TileNum[1] != 0) PutTile(TilePixels(world, cell.TileNum[1]), x, y, true, page);
    }
  }
}

void DrawWalker(const uint8_t* image, int x, int y, uint8_t* page) {
  for (int j = 0; j < kCell; j++) {
    for (int i = 0; i < kCell; i++) {
      const int px = x + i, py = y + j;
      const uint8_t pixel = image[j * kCell + i];
      if (pixel == 255 || px < 0 || py < 0 || px >= PAGE_WIDTH || py >= PAGE_HEIGHT) continue;
      page[py * PAGE_WIDTH + px] = pixel;
    }
  }
}
