// Generates the sample map SAMPLE.MAP, drawn with SAMPLE.TIL: an island in the sea with
// sandy shores, meadows and trees, crossing paths and a small brick house; layer 1 holds
// a few markers, walls and trees carry attribute 1, and some cells carry event values.
// Usage: mapgen <SAMPLE.MAP>
#include <cstdio>
#include <cstring>

#include "format/mapfile.h"
#include "tools/sample_tiles.h"

namespace {

constexpr int W = 60, H = 40;
// The column comes first, so the H cells of one column lie next to each other in memory.
_MAP cells[W][H];
bool land[W][H];

// Positions off the map count as sea, so callers can ask about the neighbours of border cells
// without checks of their own.
bool Land(int x, int y) { return x >= 0 && x < W && y >= 0 && y < H && land[x][y]; }

void MakeIsland() {
  for (int x = 0; x < W; x++)
    for (int y = 0; y < H; y++) {
      const double dx = (x - 30) / 23.0, dy = (y - 20) / 14.0;
      // Blocks of 3x3 cells share one wobble of 0.00 to 0.06, which roughens the ellipse. In row
      // 20, x = 51 gives 0.83 and is land, x = 53 gives 1.0 and is sea, and x = 52 gives 0.915 and
      // is land only with a wobble of 0.02 or more.
      const double wobble = int(Hash(x / 3, y / 3, 9) % 7) / 100.0;
      land[x][y] = dx * dx + dy * dy < 0.9 + wobble;
    }
}

// The shore tile of a sea cell from where its land neighbours lie, or 0 when none fits.
int ShoreKind(int x, int y) {
  const bool n = Land(x, y - 1), e = Land(x + 1, y), s = Land(x, y + 1), w = Land(x - 1, y);
  // Land on opposite sides has no shore tile; -1 tells PaintGround to turn the cell into land.
  if ((n && s) || (e && w)) return -1;
  // The order of the tests matters: a cell with land to the north and east would also pass the
  // single test for north, and diagonal neighbours count only when no side has land.
  if (n && e) return 8;
  if (s && e) return 9;
  if (s && w) return 10;
  if (n && w) return 11;
  if (n) return 0;
  if (e) return 1;
  if (s) return 2;
  if (w) return 3;
  if (Land(x + 1, y - 1)) return 4;
  if (Land(x + 1, y + 1)) return 5;
  if (Land(x - 1, y + 1)) return 6;
  if (Land(x - 1, y - 1)) return 7;
  return 12;  // open sea
}

void PaintGround() {
  for (int x = 0; x < W; x++)
    for (int y = 0; y < H; y++) {
      uint16_t& t = cells[x][y].TileNum[0];
      const uint32_t h = Hash(x, y, 21);
      if (!land[x][y]) {
        const int kind = ShoreKind(x, y);
        // This takes effect during the scan: cells visited later see land here, while those
        // already painted keep the tile they were given.
        if (kind < 0) land[x][y] = true;  // a sliver of sea between land: fill it with sand
        // The outer three cells on each edge get deep water, but only where neither a shore tile
        // nor a wave is chosen first.
        const bool open_sea = x < 3 || y < 3 || x > W - 4 || y > H - 4;
        if (kind < 0) t = SAND;
        else if (kind < 12) t = uint16_t(SHORE + kind);
        else t = h % 9 == 0 ? WAVES : open_sea ? DEEP_WATER : WATER;
        continue;
      }
      const bool coast = !Land(x - 1, y) || !Land(x + 1, y) || !Land(x, y - 1) || !Land(x, y + 1);
      // The coast takes one of three sand tiles. Inland, h picks plain grass unless it divides by
      // 5: h = 10 gives GRASS + 1, h = 20 gives GRASS + 3.
      if (coast) t = uint16_t(SAND + h % 3);
      else t = h % 5 ? uint16_t(GRASS) : uint16_t(h % 4 == 0 ? GRASS + 3 : GRASS + 1 + h % 2);
    }
  for (int x = 12; x < 20; x++)  // a grove in the west
    for (int y = 12; y < 17; y++)
      if (Hash(x, y, 5) % 3 == 0) cells[x][y].TileNum[0] = TREE, cells[x][y].Galsu = 1;
      else cells[x][y].TileNum[0] = DARK_GRASS + Hash(x, y, 6) % 4;
}

bool path[W][H];

void PaintPaths() {
  // All the paths are marked before any tile is chosen, because a tile depends on its neighbours
  // on all four sides.
  for (int x = 10; x <= 50; x++) path[x][26] = true;
  for (int y = 8; y <= 32; y++) path[26][y] = true;
  for (int y = 16; y <= 26; y++) path[40][y] = true;
  for (int x = 0; x < W; x++)
    for (int y = 0; y < H; y++)
      if (path[x][y]) {
        // Bits 1, 2, 4 and 8 stand for a path to the north, east, south and west, as Path in
        // sample_tiles.cpp reads them. The crossing at (26, 26) gets 15, the west end at (10, 26)
        // gets 2, and (40, 26) gets 1 + 2 + 8 = 11.
        const int links = (y > 0 && path[x][y - 1]) | (x < W - 1 && path[x + 1][y]) << 1 |
                          (y < H - 1 && path[x][y + 1]) << 2 | (x > 0 && path[x - 1][y]) << 3;
        cells[x][y].TileNum[0] = uint16_t(PATH + links);
      }
}

void PaintHouse() {
  for (int x = 36; x <= 44; x++)
    for (int y = 10; y <= 15; y++) {
      _MAP& c = cells[x][y];
      const bool wall = x == 36 || x == 44 || y == 10 || y == 15;
      c.TileNum[0] = wall ? (y == 10 ? WALL_TOP : BRICK) : WOOD_FLOOR;
      c.Galsu = wall ? 1 : 0;
    }
  // The door has to follow the loop, which has just made this cell a wall with attribute 1. The
  // path in column 40 begins right below it, at y = 16.
  cells[40][15].TileNum[0] = BRICK_DOOR;
  cells[40][15].Galsu = 0;
  cells[40][15].ExecuteEvent = 1;  // enter the house
}

void PlaceMarkers() {
  struct Mark {
    int x, y;
    uint16_t tile;
    uint32_t event;
  };
  const Mark marks[] = {{10, 26, SYMBOL, 100},
                        {50, 26, uint16_t(ARROW + 2), 101},
                        {26, 8, uint16_t(ARROW), 102},
                        {26, 32, uint16_t(ARROW + 4), 103},
                        {40, 12, uint16_t(DIGIT + 1), 201},
                        {38, 13, uint16_t(DIGIT + 2), 202},
                        {16, 14, uint16_t(SYMBOL + 3), 300},
                        {33, 30, uint16_t(SYMBOL + 1), 301}};
  // Only layer 1 and the event change; the ground tile and the attribute below a marker stay as
  // painted.
  for (const Mark& m : marks) {
    cells[m.x][m.y].TileNum[1] = m.tile;
    cells[m.x][m.y].ExecuteEvent = m.event;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mapgen <SAMPLE.MAP>\n");
    return 2;
  }
  // The order counts: the ground needs the finished island and writes layer 0 of the whole map,
  // and the paths and the house then paint over it.
  MakeIsland();
  PaintGround();
  PaintPaths();
  PaintHouse();
  PlaceMarkers();
  static _MAPHEADER header;
  std::strcpy(header.code, "Map Editer File!!");
  SampleTilePalette(header.PaletteData);
  header.MaxX = W;
  header.MaxY = H;
  std::strcpy(header.TileFileName, "SAMPLE.TIL");
  static uint8_t file[MAP_FILE_MAX];
  const size_t size = WriteMapFile(header, &cells[0][0], H, file);
  FILE* f = std::fopen(argv[1], "wb");
  // The file is written as a single item, so the result is 1 only when all of it was accepted.
  const bool ok = f && std::fwrite(file, size, 1, f) == 1;
  // A null f ends the test before fclose; otherwise the file is closed even when the write failed.
  if (!f || std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "mapgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
