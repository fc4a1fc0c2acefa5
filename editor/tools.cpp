// Map drawing tools: screen pixels of the work area to cells of the view, written on the
// active layer. A figure dragged to the edge of the mouse range can reach past the grid;
// those cells are skipped and the rest of the figure is drawn.
#include "editor/tools.h"

#include <utility>

#include "editor/state.h"

namespace {

bool InGrid(int cx, int cy) { return cx >= 0 && cx < MAP_SIZE && cy >= 0 && cy < MAP_SIZE; }

// Sets the active layer's tile of the view-relative cell (vx, vy).
void SetTile(int vx, int vy, uint8_t tile) {
  const int cx = WorkX + vx, cy = WorkY + vy;
  if (InGrid(cx, cy)) Map[cx][cy].TileNum[WorkSurFace] = tile;
}

// Both corners as view-relative cells, ordered so that x1 <= x2 and y1 <= y2.
struct CellSpan {
  int x1, y1, x2, y2;
};

CellSpan OrderedCells(int x, int y, int x2, int y2) {
  CellSpan s{x / 16, y / 16, x2 / 16, y2 / 16};
  if (s.x1 > s.x2) std::swap(s.x1, s.x2);
  if (s.y1 > s.y2) std::swap(s.y1, s.y2);
  return s;
}

}  // namespace

void TilePixel(int x, int y, uint8_t tile) { SetTile(x / 16, y / 16, tile); }

void TileLine(int x, int y, int x2, int y2, uint8_t tile) {
  const CellSpan s = OrderedCells(x, y, x2, y2);
  if (s.x1 != s.x2 && s.y1 != s.y2) return;  // slanting: no line
  if (s.x1 == s.x2)
    for (int row = s.y1; row <= s.y2; row++) SetTile(s.x1, row, tile);
  if (s.y1 == s.y2)
    for (int col = s.x1; col <= s.x2; col++) SetTile(col, s.y1, tile);
}

void TileBox(int px, int py, int nx, int ny, uint8_t tile) {
  const CellSpan s = OrderedCells(px, py, nx, ny);
  for (int col = s.x1; col <= s.x2; col++) SetTile(col, s.y1, tile);
  for (int col = s.x1; col <= s.x2; col++) SetTile(col, s.y2, tile);
  for (int row = s.y1; row <= s.y2; row++) SetTile(s.x1, row, tile);
  for (int row = s.y1; row <= s.y2; row++) SetTile(s.x2, row, tile);
}

void TileFillBox(int px, int py, int nx, int ny, uint8_t tile) {
  const CellSpan s = OrderedCells(px, py, nx, ny);
  for (int col = s.x1; col <= s.x2; col++)
    for (int row = s.y1; row <= s.y2; row++) SetTile(col, row, tile);
}

void TileCucul(int x, int y, uint8_t mouse) {
  const int cx = WorkX + x / 16, cy = WorkY + y / 16;
  if (InGrid(cx, cy) && mouse < 2) MouseTile[mouse] = uint8_t(Map[cx][cy].TileNum[WorkSurFace]);
}

void TileWeapon(int x, int y, uint8_t Weapon) {
  const int cx = WorkX + x / 16, cy = WorkY + y / 16;
  if (InGrid(cx, cy)) Map[cx][cy].Galsu = Weapon;
}
