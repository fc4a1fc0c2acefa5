// Rendering a map with the editor's drawing rules (format/tilepixels.h).
#include "tool/render.h"

#include "format/tilepixels.h"
#include "tool/refusal.h"

namespace {

// Draws a map by copying tile indices into an indexed picture, so the palette alone decides the
// colours. RenderMap checks the view, then paints each cell from the bottom up: tiles first, grid
// and marker last, since a tile would cover them. TilePixels has a bitmap for every number, so the
// drawing helpers need no missing case. They do not check bounds either; the view check and the
// picture's size keep them inside.
constexpr uint8_t kNoTile[TILE_BYTES] = {};

void PutCell(Picture& picture, int left, int top, const uint8_t* pixels) {
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) picture.At(left + x, top + y) = pixels[y * 16 + x];
}

// A tile over what is drawn, its colour 0 as the key colour (transparent).
void PutOver(Picture& picture, int left, int top, const uint8_t* pixels) {
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++)
      if (pixels[y * 16 + x] != 0) picture.At(left + x, top + y) = pixels[y * 16 + x];
}

void PutOverlay(Picture& picture, int left, int top, bool (*pixel)(int, int)) {
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++)
      if (pixel(x, y)) picture.At(left + x, top + y) = INK;
}

bool Grid(int x, int y) { return GridPixel(x, y); }
bool Marker(int x, int y) { return MarkerPixel(x, y); }

}  // namespace

// In a group of 200 tiles, 150 gives its own bitmap, 500 the zeros and 1000 the checker. The
// pointer may lead into tiles, so it lasts only while that vector is unchanged.
const uint8_t* TilePixels(const TileData& tiles, unsigned n) {
  if (n >= unsigned(TILE_COUNT)) return MISSING_TILE.pixels;
  return n < tiles.tiles.size() ? tiles.tiles[n].data() : kNoTile;
}

Picture RenderMap(const std::string& file, const MapData& map, const TileData& tiles,
                  const Palette256& palette, const RenderOptions& o) {
  // w alone selects the whole map, and h is then ignored. x and y still count, so w = 0 with x = 1
  // is refused.
  const int w = o.w ? o.w : map.header.MaxX, h = o.w ? o.h : map.header.MaxY;
  if (o.x < 0 || o.y < 0 || w < 1 || h < 1 || long(o.x) + w > map.header.MaxX ||
      long(o.y) + h > map.header.MaxY)
    Refuse(file, "the view " + std::to_string(o.x) + "," + std::to_string(o.y) + "," +
                     std::to_string(w) + "," + std::to_string(h) +
                     " does not lie inside the map of " + std::to_string(map.header.MaxX) + "x" +
                     std::to_string(map.header.MaxY) + " cells");
  Picture picture = IndexedPicture(16 * w, 16 * h, palette);
  for (int j = 0; j < h; j++) {
    for (int i = 0; i < w; i++) {
      const _MAP& cell = map.At(o.x + i, o.y + j);
      if (o.layer == 0 || o.layer == 2)
        PutCell(picture, 16 * i, 16 * j, TilePixels(tiles, cell.TileNum[0]));
      if (o.layer == 1) PutCell(picture, 16 * i, 16 * j, TilePixels(tiles, cell.TileNum[1]));
      // Tile 0 is skipped by number, whatever its bitmap holds; with layer 1 drawn alone it does
      // show.
      if (o.layer == 2 && cell.TileNum[1] != 0)
        PutOver(picture, 16 * i, 16 * j, TilePixels(tiles, cell.TileNum[1]));
      if (o.grid) PutOverlay(picture, 16 * i, 16 * j, Grid);
      if (o.attr && Marked(cell.Galsu)) PutOverlay(picture, 16 * i, 16 * j, Marker);
    }
  }
  return picture;
}
