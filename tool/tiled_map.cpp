// The parts of a Tiled map that do not depend on the file it came from.
#include <cmath>

#include "tool/refusal.h"
#include "tool/tiled_read.h"

// Settles colours, group inheritance, the owner of a gid and the limits of the grid in one way for
// both readers. The readers call CheckGrid before they touch tilesets or layers, so the cell count
// is bounded by then. InheritGroup runs on a layer as it is met, and TilesetOf works on the sorted
// tilesets of the map.
void ColourOf(const std::string& file, const std::string& text, uint8_t out[4]) {
  const std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
  char* end = nullptr;
  const unsigned long value = std::strtoul(hex.c_str(), &end, 16);
  if ((hex.size() != 6 && hex.size() != 8) || *end != 0)
    Refuse(file, "the colour \"" + text + "\" is not #RRGGBB or #AARRGGBB");
  // "#80FF0000" has eight digits, so its top byte 0x80 goes last, as alpha, after 255, 0, 0.
  out[0] = uint8_t(value >> 16), out[1] = uint8_t(value >> 8), out[2] = uint8_t(value);
  out[3] = hex.size() == 8 ? uint8_t(value >> 24) : 255;
}

void InheritGroup(const TiledLayer& group, TiledLayer& layer) {
  layer.visible = layer.visible && group.visible;
  layer.opacity *= group.opacity;
  // 255 leaves a channel as it is; 128 under a group's 128 gives 64.25, rounded to 64.
  for (int k = 0; k < 4; k++)
    layer.tint[k] = uint8_t(std::lround(layer.tint[k] * group.tint[k] / 255.0));
  layer.offset_x += group.offset_x;
  layer.offset_y += group.offset_y;
}

// Needs the tilesets in ascending firstgid, as the last one that starts at or before gid wins:
// with sets starting at 1 and 101, gid 100 belongs to the first and 101 to the second.
const TiledTileset* TilesetOf(const TiledMap& map, uint32_t gid) {
  const TiledTileset* owner = nullptr;
  for (const TiledTileset& set : map.tilesets)
    if (set.firstgid <= gid) owner = &set;
  return owner;
}

namespace {

void CheckSide(const TiledMap& map, const char* side, int tiles, int pixels) {
  // The division is exact because CheckGrid has already refused other tile sizes. 40 tiles of 64
  // pixels make 160 cells and are refused, 37 make 148 and pass; a missing width arrives as 0 and
  // is refused too.
  const long cells = long(tiles) * (pixels / 16);
  if (cells >= 1 && cells <= 150) return;
  std::string what = "the map's " + std::string(side) + " of ";
  if (pixels == 16) what += std::to_string(tiles) + " cells";
  else
    what += std::to_string(tiles) + " tiles of " + std::to_string(pixels) + " pixels makes " +
            std::to_string(cells) + " cells";
  Refuse(map.file, what + ", outside 1..150");
}

}  // namespace

void CheckGrid(const TiledMap& map) {
  if (map.orientation != "orthogonal")
    Refuse(map.file, "the map is " + (map.orientation.empty() ? "of no" : map.orientation) +
                         " orientation, not orthogonal: only an orthogonal map fits the "
                         "editor's grid");
  if (map.infinite)
    Refuse(map.file,
           "the map is infinite: give it a fixed size in Tiled (Map Properties, Infinite off)");
  // The tests against 16 are needed beside the remainders, since 0 % 16 is 0 as well.
  if (map.tile_width < 16 || map.tile_height < 16 || map.tile_width % 16 || map.tile_height % 16)
    Refuse(map.file, "the map's tiles are " + std::to_string(map.tile_width) + "x" +
                         std::to_string(map.tile_height) +
                         " pixels: only 16 or a multiple of 16 on a side fit the editor's grid");
  CheckSide(map, "width", map.width, map.tile_width);
  CheckSide(map, "height", map.height, map.tile_height);
}
