// The drawn layers cut into the editor's 16x16 cells: layer 0 as Tiled shows it over
// black, layer 1 with what is less than half opaque transparent and the rest over black;
// each distinct picture kept once, with the number of cells that use it.
#include <cstring>
#include <unordered_map>

#include "tool/import.h"

namespace {

struct Cutter {
  Pictures& out;
  std::unordered_map<std::string, int> index;

  int Add(const CellPicture& picture) {
    std::string key(reinterpret_cast<const char*>(picture.rgba.data()), picture.rgba.size());
    key += picture.upper ? '1' : '0';
    const auto [at, added] = index.emplace(std::move(key), int(out.distinct.size()));
    if (added) out.distinct.push_back(picture), out.uses.push_back(0);
    out.uses[at->second]++;
    return at->second;
  }
};

// The cell's pixels of the canvas, over black; `upper`: below half opaque is transparent.
// Returns false for a cell with nothing opaque on layer 1; semi counts partial alpha.
bool Cut(const Canvas& canvas, int cx, int cy, bool upper, CellPicture& picture, bool& semi) {
  bool any = !upper;
  semi = false;
  for (int y = 0; y < 16; y++) {
    const uint8_t* p = &canvas.rgba[(size_t(16 * cy + y) * canvas.width + 16 * cx) * 4];
    uint8_t* q = &picture.rgba[y * 64];
    for (int x = 0; x < 16; x++, p += 4, q += 4) {
      semi |= uint8_t(p[3] + 1) > 1;
      const bool shown = !upper || p[3] >= 128;
      q[0] = shown ? p[0] : 0, q[1] = shown ? p[1] : 0, q[2] = shown ? p[2] : 0;
      q[3] = shown ? 255 : 0;
      any |= shown;
    }
  }
  picture.upper = upper;
  return any;
}

}  // namespace

Pictures CellPictures(const TiledMap& map, ImportLosses& losses) {
  Pictures out;
  out.columns = map.width * map.tile_width / 16;
  out.rows = map.height * map.tile_height / 16;
  const size_t cells = size_t(out.columns) * out.rows;
  out.lower.assign(cells, -1);
  out.upper.assign(cells, -1);
  Cutter cutter{out, {}};
  DrawLayers(map, losses, [&](const Canvas& canvas, bool upper) {
    CellPicture picture;
    bool semi = false;
    for (int y = 0; y < out.rows; y++) {
      for (int x = 0; x < out.columns; x++) {
        const size_t cell = size_t(x) * out.rows + y;
        const bool any = Cut(canvas, x, y, upper, picture, semi);
        if (any) (upper ? out.upper : out.lower)[cell] = cutter.Add(picture);
        losses.semi_transparent_cells += upper && semi;
      }
    }
  });
  return out;
}
