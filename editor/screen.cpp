// Screen composition: the static menu frame in TempPage, and the frame composed into
// BackPage on every pass (view, tile page, previews, changing texts).
#include "editor/screen.h"

#include <cstdio>
#include <cstring>

#include "editor/panel.h"
#include "editor/state.h"
#include "format/tilepixels.h"
#include "lib/display.h"
#include "lib/draw.h"
#include "lib/font.h"
#include "lib/johab.h"
#include "lib/mouse.h"

namespace {

void Text(int x, int y, const char* text, uint8_t* page) {
  Hputs(int16_t(x), int16_t(y), text, INK, 0, page);
}

// A text whose middle falls on m: it starts 4 pixels left of m per byte.
void CentredText(int m, int y, const char* text, uint8_t* page) {
  Text(m - 4 * int(std::strlen(text)), y, text, page);
}

void Box(int x1, int y1, int x2, int y2) {
  PutBox(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), INK, TempPage);
}
void Line(int x1, int y1, int x2, int y2) {
  PutLine(int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2), INK, TempPage);
}

// Copies a 16x16 tile bitmap to the page, one 16-byte copy per row.
void PutTile(const uint8_t* tile, int x, int y, uint8_t* page) {
  uint8_t* out = page + y * PAGE_WIDTH + x;
  for (int row = 0; row < 16; row++, out += PAGE_WIDTH, tile += 16) std::memcpy(out, tile, 16);
}

void Box(const PanelRect& r) { Box(r.x1, r.y1, r.x2, r.y2); }
int MiddleX(const PanelRect& r) { return (r.x1 + r.x2) / 2; }

// Left column: previews, tile group name, page arrows, tool button, view range field.
void DrawLeftColumn() {
  Box(kPageBackButton.x1, 321, kPageOnButton.x2, kPageOnButton.y2);
  Line(kPageOnButton.x2, kPageOnButton.y2, kPageOnButton.x2, 479);
  Line(kToolButton.x1, kToolButton.y2, kPageOnButton.x2, kToolButton.y2);
  Text(4, 445, "그리기모드"_jh, TempPage);
  Line(kToolButton.x2, kToolButton.y1, kToolButton.x2, kToolButton.y2);
  Line(1, 338, 170, 338);
  Line(18, 321, 18, 337);
  Line(153, 321, 153, 337);
  CentredText(85, 322, MapHeader.TileFileName, TempPage);
  Line(kPageBackButton.x1, kPageBackButton.y1, kPageOnButton.x2, kPageOnButton.y1);
  Line(kPageBackButton.x2, kPageBackButton.y1, kPageBackButton.x2, kPageBackButton.y2);
  Text(37, 428, "<-", TempPage);
  Text(123, 428, "->", TempPage);
}

// Middle column: width and height fields, scroll pad, size buttons.
void DrawMiddleColumn() {
  Line(270, 321, 270, 479);
  Line(170, 337, 270, 337);
  CentredText(220, 322, "X길이"_jh, TempPage);
  Line(170, 353, 270, 353);
  Line(170, 369, 270, 369);
  CentredText(220, 354, "Y길이"_jh, TempPage);
  Line(kScrollLeftButton.x1, kScrollLeftButton.y1, kScrollRightButton.x2, kScrollRightButton.y1);
  Line(kGrowXButton.x1, kGrowXButton.y1, kGrowYButton.x2, kGrowYButton.y1);
  Box(kScrollUpButton);
  Box(kScrollDownButton);
  Text(216, 387, "U", TempPage);
  Text(181, 397, "L", TempPage);
  Text(251, 397, "R", TempPage);
  Text(216, 407, "D", TempPage);
  Line(kShrinkXButton.x1, kShrinkXButton.y1, kShrinkYButton.x2, kShrinkYButton.y1);
  Line(kGrowXButton.x2, kGrowXButton.y1, kShrinkXButton.x2, kShrinkXButton.y2);
  CentredText(MiddleX(kGrowXButton), kGrowXButton.y1 + 6, "X++", TempPage);
  CentredText(MiddleX(kGrowYButton), kGrowYButton.y1 + 6, "Y++", TempPage);
  CentredText(MiddleX(kShrinkXButton), kShrinkXButton.y1 + 6, "X--", TempPage);
  CentredText(MiddleX(kShrinkYButton), kShrinkYButton.y1 + 6, "Y--", TempPage);
}

// Button column: a line below each cell, each label 2 pixels below its top line.
void DrawButtonColumn() {
  static constexpr const char* kLabels[MENU_BUTTONS] = {
      "종료"_jh, "저장하기"_jh, "불러오기"_jh, "표면모드"_jh, "맵출현적"_jh, "선 On/Off"_jh};
  const PanelRect first = MenuButtonRect(0), last = MenuButtonRect(MENU_BUTTONS - 1);
  Line(first.x2, first.y1, last.x2, last.y2);
  for (int k = 0; k < MENU_BUTTONS; k++) {
    const PanelRect r = MenuButtonRect(k);
    Line(r.x1, r.y2, r.x2, r.y2);
  }
  for (int k = 0; k < MENU_BUTTONS; k++) {
    const PanelRect r = MenuButtonRect(k);
    CentredText(MiddleX(r), r.y1 + 2, kLabels[k], TempPage);
  }
}

// A view tile with the grid's part of it: a line along its left and its top edge.
void PutGriddedTile(const uint8_t* tile, int x, int y, uint8_t* page) {
  uint8_t* out = page + y * PAGE_WIDTH + x;
  std::memset(out, INK, 16);
  for (int row = 1; row < 16; row++) {
    out += PAGE_WIDTH;
    tile += 16;
    std::memcpy(out, tile, 16);
    out[0] = INK;
  }
}

// The view of the active layer, with or without the grid. The grid is drawn with each
// tile while its rows are at hand: the same pixels as lines drawn over the whole view.
void PutView(bool grid) {
  // Locals: the page writes could otherwise alias every global read here.
  uint8_t* const page = BackPage;
  const int left = WorkX, top = WorkY, layer = WorkSurFace;
  // Row by row of cells, so that the page is written in the order of its lines.
  for (int j = 0; j < VIEW_ROWS; j++) {
    for (int i = 0; i < VIEW_COLUMNS; i++) {
      const uint16_t n = Map[left + i][top + j].TileNum[layer];
      const uint8_t* tile = n < TILE_COUNT ? TileImage[n] : MISSING_TILE.pixels;
      if (grid) PutGriddedTile(tile, 16 * i, 16 * j, page);
      else PutTile(tile, 16 * i, 16 * j, page);
    }
  }
}

}  // namespace

void SetMenu() {
  PassPictureSpoilt();
  ClearPage(0, TempPage);
  Box(0, 320, 639, 479);
  Box(1, 321, 638, 478);
  DrawLeftColumn();
  DrawMiddleColumn();
  DrawButtonColumn();
  Text(385, 392, "This Program Make By Dovrane", TempPage);
}

void PutTileGroup() {
  for (int j = 0; j < 5; j++) {
    for (int i = 0; i < 10; i++) {
      const int n = 50 * PPMPPM + 10 * j + i;
      if (n < TileHeader.MaxTile)
        PutTile(TileImage[n], kTilePage.x1 + 16 * i, kTilePage.y1 + 16 * j, BackPage);
    }
  }
  PutTile(TileImage[MouseTile[0]], 2, 322, BackPage);
  PutTile(TileImage[MouseTile[1]], 154, 322, BackPage);
}

// An 8x8 square in the middle of every view cell whose attribute is exactly 1.
static void PutAttributeMarkers() {
  for (int i = 0; i < VIEW_COLUMNS; i++) {
    for (int j = 0; j < VIEW_ROWS; j++) {
      if (!Marked(Map[WorkX + i][WorkY + j].Galsu)) continue;
      PutFillBox(int16_t(16 * i + MARKER_FIRST), int16_t(16 * j + MARKER_FIRST),
                 int16_t(16 * i + MARKER_LAST), int16_t(16 * j + MARKER_LAST), INK, BackPage);
    }
  }
}

void PutMainScreen() {
  // The lower half from the menu frame; its lines the view covers are left out (the view
  // writes every pixel of them just after).
  constexpr int HALF = PAGE_SIZE / 2, VIEW_END = 16 * VIEW_ROWS * PAGE_WIDTH;
  static_assert(VIEW_END >= HALF && VIEW_END <= PAGE_SIZE);
  std::memcpy(BackPage + VIEW_END, TempPage + VIEW_END, PAGE_SIZE - VIEW_END);
  PutTileGroup();
  // The view, then the grid over it unless it is hidden or the attribute tool is on.
  PutView(LINEOK == 0 && DrawMode != 5);
  if (DrawMode == 5) PutAttributeMarkers();
}

void PutWorkScreen() {
  char text[70];
  CentredText(128, 445, DrawModex[DrawMode], BackPage);
  std::snprintf(text, sizeof text, "(%d,%d)-(%d,%d)", WorkX + 1, WorkY + 1, WorkX + 40, WorkY + 20);
  CentredText(85, 461, text, BackPage);
  std::snprintf(text, sizeof text, "%u", unsigned(MapHeader.MaxX));
  CentredText(220, 338, text, BackPage);
  std::snprintf(text, sizeof text, "%u", unsigned(MapHeader.MaxY));
  CentredText(220, 370, text, BackPage);
}

namespace {

// Everything a pass's picture on BackPage is made of, besides the menu frame and the tile
// images (which change only in a pass's actions, SetMenu and a tile group taken, each of
// which spoils the picture): when it is the same as at the last composition and nothing
// drew on BackPage since, BackPage already holds the picture, to the byte.
struct PassPicture {
  int16_t x, y;  // the cursor
  int16_t work_x, work_y, max_x, max_y, max_tile;
  uint8_t layer, grid, mode, tile_page, mouse_tile[2], unused[3];
  uint16_t tiles[VIEW_COLUMNS][VIEW_ROWS];
  uint8_t attributes[VIEW_COLUMNS][VIEW_ROWS];
};
static_assert(sizeof(PassPicture) == 24 + 3 * VIEW_COLUMNS * VIEW_ROWS);

PassPicture Composed;
bool ComposedValid = false;

PassPicture PictureNow() {
  PassPicture p{};
  p.x = tov::mx;
  p.y = tov::my;
  p.work_x = int16_t(WorkX);
  p.work_y = int16_t(WorkY);
  p.max_x = int16_t(MapHeader.MaxX);
  p.max_y = int16_t(MapHeader.MaxY);
  p.max_tile = int16_t(TileHeader.MaxTile);
  p.layer = WorkSurFace;
  p.grid = LINEOK;
  p.mode = DrawMode;
  p.tile_page = PPMPPM;
  p.mouse_tile[0] = MouseTile[0];
  p.mouse_tile[1] = MouseTile[1];
  for (int i = 0; i < VIEW_COLUMNS; i++) {
    for (int j = 0; j < VIEW_ROWS; j++) {
      const _MAP& cell = Map[WorkX + i][WorkY + j];
      p.tiles[i][j] = cell.TileNum[WorkSurFace];
      p.attributes[i][j] = cell.Galsu;
    }
  }
  return p;
}

}  // namespace

bool ComposePass() {
  GetCursorPos();
  const PassPicture now = PictureNow();
  // The screen too must still show the last present (no reset, nothing else drawn there).
  if (ComposedValid && std::memcmp(&now, &Composed, sizeof now) == 0 && ScreenUnchanged())
    return false;
  PutMainScreen();
  PutWorkScreen();
  DrawMouseGraphic(BackPage);
  Composed = now;
  ComposedValid = true;
  return true;
}

void PassPictureSpoilt() { ComposedValid = false; }
