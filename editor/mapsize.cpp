// Map size and scrolling. Each operation makes its whole step of GAISU cells or nothing;
// sizes, steps and the view origin are compared as plain integers.
#include "editor/mapsize.h"

#include "editor/state.h"

namespace {

constexpr int kMinX = 40, kMinY = 30;

// Clears the active layer's tile of columns x1..x2-1, rows y1..y2-1 (within the grid).
void ClearActiveTiles(int x1, int x2, int y1, int y2) {
  for (int x = x1; x < x2 && x < MAP_SIZE; x++)
    for (int y = y1; y < y2 && y < MAP_SIZE; y++) Map[x][y].TileNum[WorkSurFace] = 0;
}

}  // namespace

void MapXlenPlus(uint8_t GAISU) {
  if (int(MapHeader.MaxX) + GAISU <= MAP_SIZE) MapHeader.MaxX = uint16_t(MapHeader.MaxX + GAISU);
}

void MapYlenPlus(uint8_t GAISU) {
  if (int(MapHeader.MaxY) + GAISU <= MAP_SIZE) MapHeader.MaxY = uint16_t(MapHeader.MaxY + GAISU);
}

void MapXlenMinus(uint8_t GAISU) {
  if (int(MapHeader.MaxX) - GAISU < kMinX) return;
  MapHeader.MaxX = uint16_t(MapHeader.MaxX - GAISU);
  WorkX = int16_t(WorkX - GAISU < 0 ? 0 : WorkX - GAISU);
  ClearActiveTiles(MapHeader.MaxX, MapHeader.MaxX + GAISU, 0, MapHeader.MaxY);
}

void MapYlenMinus(uint8_t GAISU) {
  if (int(MapHeader.MaxY) - GAISU < kMinY) return;
  MapHeader.MaxY = uint16_t(MapHeader.MaxY - GAISU);
  WorkY = int16_t(WorkY - GAISU < 0 ? 0 : WorkY - GAISU);
  ClearActiveTiles(0, MapHeader.MaxX, MapHeader.MaxY, MapHeader.MaxY + GAISU);
}

void MapLeftScroll(uint8_t GAISU) {
  if (WorkX >= GAISU) WorkX = int16_t(WorkX - GAISU);
}

void MapRightScroll(uint8_t GAISU) {
  if (WorkX + GAISU + VIEW_COLUMNS <= int(MapHeader.MaxX)) WorkX = int16_t(WorkX + GAISU);
}

void MapUpScroll(uint8_t GAISU) {
  if (WorkY >= GAISU) WorkY = int16_t(WorkY - GAISU);
}

void MapDownScroll(uint8_t GAISU) {
  if (WorkY + GAISU + VIEW_ROWS <= int(MapHeader.MaxY)) WorkY = int16_t(WorkY + GAISU);
}
