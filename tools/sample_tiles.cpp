/*
 * Draws the sample tiles as 16x16 palette indices and builds the 132-colour palette that gives
 * those indices their colours. DrawSampleTile maps a tile number to a drawing helper through a
 * chain of range tests, and the helpers lay a texture or a flat fill first and shapes on top, so
 * later calls cover earlier ones. The drawing code and SampleTilePalette share the index bases
 * defined at the top and must change together. The tile number often serves as the seed of the
 * texture as well.
 */
#include "tools/sample_tiles.h"

namespace {

// Ramps of eight shades, dark to light, at these palette indices.
enum Ramp : uint8_t {
  // The bases lie eight apart, starting at 1, because SampleTilePalette stores row r of kRampBase
  // at 1 + 8 * r: water is row 4, so 1 + 32 = 33. A new ramp needs its row at the matching place
  // and would push the marker colours along.
  R_GRASS = 1,
  R_SAND = 9,
  R_DIRT = 17,
  R_ROCK = 25,
  R_WATER = 33,
  R_BRICK = 41,
  R_STONE = 49,
  R_WOOD = 57,
  R_LEAF = 65,
  R_SNOW = 73,
  R_LAVA = 81,
};
constexpr int kRampCount = 11;
constexpr uint8_t kRampBase[kRampCount][3] = {
    {70, 150, 50},   {220, 200, 130}, {130, 90, 50}, {130, 130, 125}, {40, 90, 200}, {170, 60, 40},
    {110, 115, 130}, {150, 100, 55},  {30, 110, 40}, {220, 230, 245}, {240, 100, 20}};
// Marker colours 89..104, greys 105..120, floor colours 121..131.
enum : uint8_t { MARK = 89, GREY = 105, FLOORC = 121 };
constexpr uint8_t kMarks[16][3] = {
    {230, 30, 30},   {250, 220, 30}, {40, 90, 240},   {250, 250, 250},
    {40, 200, 60},   {40, 220, 230}, {220, 40, 220},  {250, 140, 20},
    {120, 40, 20},   {20, 20, 90},   {255, 180, 180}, {180, 255, 180},
    {180, 200, 255}, {90, 90, 90},   {160, 120, 255}, {255, 230, 170}};
constexpr uint8_t kFloors[11][3] = {
    {200, 60, 60},  {60, 160, 70},   {60, 90, 190}, {210, 190, 70},  {150, 80, 170}, {70, 170, 170},
    {210, 130, 60}, {170, 170, 170}, {110, 70, 40}, {230, 230, 220}, {60, 60, 70}};

// k has to stay within 0 to 7; 8 would already be the darkest shade of the next ramp.
uint8_t Shade(Ramp r, int k) { return uint8_t(r + k); }

void Terrain(Tile& t, Ramp r, int seed) {
  switch (r) {
    case R_WATER: Texture(t, r, 2, 4, seed, 70); break;
    case R_ROCK: Texture(t, r, 1, 5, seed, 30); break;
    default: Texture(t, r, 2, 5, seed, 55); break;
  }
}

void Transition(Tile& t, Ramp first, Ramp second, int kind, int seed) {
  Tile a, b;
  Terrain(a, first, seed);
  // The second terrain gets a seed of its own, while InSecond is given the same one throughout, so
  // the border found for the foam below is the border drawn here.
  Terrain(b, second, seed + 1);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) t.px[y][x] = InSecond(kind, x, y, seed) ? b.px[y][x] : a.px[y][x];
  // Foam goes on water pixels with a shore pixel directly beside, above or below them. Neighbours
  // outside the tile are not looked at.
  if (first == R_WATER)  // a bright line of foam along the shore
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++)
        if (!InSecond(kind, x, y, seed) && ((x > 0 && InSecond(kind, x - 1, y, seed)) ||
                                            (x < 15 && InSecond(kind, x + 1, y, seed)) ||
                                            (y > 0 && InSecond(kind, x, y - 1, seed)) ||
                                            (y < 15 && InSecond(kind, x, y + 1, seed))))
          t.px[y][x] = Shade(R_WATER, 7);
}

void Bricks(Tile& t, Ramp r, int seed, bool worn) {
  Texture(t, r, 3, 5, seed, 60);
  // Mortar lines at y = 3, 7, 11 and 15 leave four courses, each three pixels high.
  for (int y = 3; y < 16; y += 4) Line(t, 0, y, 15, y, GREY + 4);
  // The upright joints stand at x = 0 and 8 in even courses and at 4 and 12 in odd ones. The
  // spacing of 8 divides 16, so the pattern continues into the next tile.
  for (int row = 0; row < 4; row++)
    for (int x = (row % 2) * 4; x < 16; x += 8) Line(t, x, row * 4, x, row * 4 + 2, GREY + 4);
  if (worn)
    for (int k = 0; k < 6; k++) {
      // One hash supplies both coordinates, x from the whole value and y from the bits above the
      // lowest eight. Each Fill covers a single pixel, and spots may coincide.
      const uint32_t h = Hash(k, 7, seed);
      Fill(t, int(h % 15), int((h >> 8) % 15), int(h % 15), int((h >> 8) % 15), Shade(r, 1));
    }
}

void Path(Tile& t, int links) {
  Terrain(t, R_GRASS, 300 + links);
  // The paving is textured as a whole tile and copied in pieces, so its grain runs on unbroken
  // from the centre into the arms.
  Tile stones;
  Texture(stones, R_SAND, 1, 4, 400 + links, 40);
  auto put = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) t.px[y][x] = stones.px[y][x];
  };
  put(4, 4, 11, 11);
  // Each arm joins the centre square to one edge, with bit 1 for north, then east, south and west.
  // links = 5 gives a straight path from north to south, links = 0 a lone patch.
  if (links & 1) put(4, 0, 11, 4);
  if (links & 2) put(11, 4, 15, 11);
  if (links & 4) put(4, 11, 11, 15);
  if (links & 8) put(0, 4, 4, 11);
}

void Arrow(Tile& t, int dir) {
  Fill(t, 0, 0, 15, 15, 0);
  Frame(t, 0, 0, 15, 15, MARK + 1);
  // Directions run clockwise from 0 = up, with y growing downwards.
  static const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  const int hx = 8 + 5 * dx[dir], hy = 8 + 5 * dy[dir];
  Line(t, 8 - 5 * dx[dir], 8 - 5 * dy[dir], hx, hy, MARK + 1);
  // For dir = 2 (right) the shaft runs from (3, 8) to (13, 8); l = 5 and r = 7 point down-left and
  // up-left, so the barbs end at (10, 11) and (10, 5).
  const int l = (dir + 3) % 8, r = (dir + 5) % 8;  // the two barbs point back
  Line(t, hx, hy, hx + 3 * dx[l], hy + 3 * dy[l], MARK + 1);
  Line(t, hx, hy, hx + 3 * dx[r], hy + 3 * dy[r], MARK + 1);
}

void Symbol(Tile& t, int s) {
  Fill(t, 0, 0, 15, 15, 0);
  Frame(t, 0, 0, 15, 15, MARK + 3);
  switch (s) {
    case 0:
      Line(t, 4, 2, 4, 13, MARK + 3);
      Fill(t, 5, 2, 11, 6, MARK);
      break;
    case 1:
      Line(t, 3, 3, 12, 12, MARK);
      Line(t, 12, 3, 3, 12, MARK);
      break;
    case 2:
      Disc(t, 8, 8, 5, MARK + 2);
      // The smaller disc must come second: it cuts the first one into a ring.
      Disc(t, 8, 8, 3, 0);
      break;
    case 3:
      Line(t, 8, 2, 8, 13, MARK + 1);
      Line(t, 2, 8, 13, 8, MARK + 1);
      Line(t, 4, 4, 11, 11, MARK + 1);
      Line(t, 11, 4, 4, 11, MARK + 1);
      break;
    case 4:
      // Two rows per step close in from the top and the bottom, from one pixel at y = 2 and 13 to
      // eleven pixels at y = 7 and 8, which fills a diamond.
      for (int k = 0; k < 6; k++) {
        Line(t, 8 - k, 2 + k, 8 + k, 2 + k, MARK + 5);
        Line(t, 8 - k, 13 - k, 8 + k, 13 - k, MARK + 5);
      }
      break;
    case 5:
      Fill(t, 7, 3, 8, 12, MARK + 4);
      Fill(t, 3, 7, 12, 8, MARK + 4);
      break;
    case 6: Fill(t, 4, 4, 11, 11, MARK + 7); break;
    default:
      Fill(t, 7, 2, 8, 9, MARK);
      Fill(t, 7, 12, 8, 13, MARK);
      break;
  }
}

void Object(Tile& t, int k) {
  Terrain(t, R_GRASS, 500 + k);
  switch (k) {
    case 0:
      Fill(t, 7, 10, 8, 15, Shade(R_WOOD, 1));
      Disc(t, 8, 6, 5, Shade(R_LEAF, 2));
      Disc(t, 7, 5, 2, Shade(R_LEAF, 4));
      break;
    case 1:
      Disc(t, 8, 10, 5, Shade(R_LEAF, 3));
      Disc(t, 6, 9, 2, Shade(R_LEAF, 5));
      break;
    case 2:
      for (int i = 0; i < 7; i++) {
        // The hash does not depend on the tile, so the dots fall on the same spots whenever this
        // object is drawn. Centres lie between 2 and 13, which leaves room for the radius of 1;
        // dots 0, 3 and 6 take the second colour.
        const uint32_t h = Hash(i, 1, 77);
        Disc(t, 2 + int(h % 12), 2 + int((h >> 8) % 12), 1, MARK + uint8_t(i % 3 ? 1 : 6));
      }
      break;
    case 3:
      Disc(t, 8, 9, 5, Shade(R_ROCK, 3));
      Disc(t, 7, 8, 2, Shade(R_ROCK, 6));
      break;
    case 4:
      Disc(t, 8, 9, 4, Shade(R_WOOD, 3));
      Disc(t, 8, 9, 2, Shade(R_WOOD, 6));
      break;
    case 5:
      // Five blades start at x = 1, 4, 7, 10 and 13, and x % 4 varies their tips: y = 6, 5, 8, 7
      // and 6.
      for (int x = 1; x < 16; x += 3) Line(t, x, 15, x + 1, 5 + x % 4, Shade(R_LEAF, 1));
      break;
    case 6:
      Fill(t, 7, 9, 8, 13, Shade(R_SNOW, 6));
      Disc(t, 8, 7, 4, MARK);
      Fill(t, 6, 6, 6, 6, MARK + 3);
      break;
    default:
      // The rails are drawn before the posts, so the posts pass in front.
      Fill(t, 0, 6, 15, 7, Shade(R_WOOD, 4));
      Fill(t, 0, 11, 15, 12, Shade(R_WOOD, 4));
      Fill(t, 2, 4, 3, 14, Shade(R_WOOD, 2));
      Fill(t, 12, 4, 13, 14, Shade(R_WOOD, 2));
      break;
  }
}

void Special(Tile& t, int k) {
  if (k == 0) {  // wooden floor
    Texture(t, R_WOOD, 3, 5, 600, 50);
    for (int y = 3; y < 16; y += 4) Line(t, 0, y, 15, y, Shade(R_WOOD, 1));
  } else if (k == 1) {  // bridge, east-west
    Texture(t, R_WATER, 2, 4, 601, 70);
    Fill(t, 0, 3, 15, 12, Shade(R_WOOD, 5));
    for (int x = 3; x < 16; x += 4) Line(t, x, 3, x, 12, Shade(R_WOOD, 2));
  } else if (k == 2) {  // bridge, north-south
    Texture(t, R_WATER, 2, 4, 602, 70);
    Fill(t, 3, 0, 12, 15, Shade(R_WOOD, 5));
    for (int y = 3; y < 16; y += 4) Line(t, 3, y, 12, y, Shade(R_WOOD, 2));
  } else {  // stairs
    // Four bands of four rows darken downwards through shades 7, 5, 3 and 1.
    for (int s = 0; s < 4; s++) Fill(t, 0, 4 * s, 15, 4 * s + 3, Shade(R_STONE, 7 - 2 * s));
  }
}

void Marker(Tile& t, int d) {
  Fill(t, 0, 0, 15, 15, 0);
  Frame(t, 0, 0, 15, 15, MARK + 3);
  Digit(t, d, 5, 3, MARK + 1);
}

void FloorTile(Tile& t, int k) {
  // Tiles k and k + 10 share a main colour; from 10 on, the eleventh floor colour is laid over it
  // in a checkerboard of 4x4 squares. k = 13 pairs colour 3 with colour 10.
  const uint8_t c = uint8_t(FLOORC + k % 10), other = uint8_t(FLOORC + 10);
  Fill(t, 0, 0, 15, 15, c);
  if (k >= 10)
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++)
        if (((x / 4) + (y / 4)) % 2) t.px[y][x] = other;
  // Lining only the bottom and right edges gives a single line, not a double one, between
  // neighbouring floor tiles.
  Line(t, 0, 15, 15, 15, GREY + 3);
  Line(t, 15, 0, 15, 15, GREY + 3);
}

}  // namespace

void SampleTilePalette(uint8_t out[132][3]) {
  // The parts fill the array exactly: 1 + 11 * 8 + 16 + 16 + 11 = 132 entries.
  out[0][0] = out[0][1] = out[0][2] = 0;
  for (int r = 0; r < kRampCount; r++)
    for (int k = 0; k < 8; k++)
      for (int c = 0; c < 3; c++) {
        const int base = kRampBase[r][c];
        // Step 4 is the base colour itself, lower steps go down to half of it and higher ones
        // halfway to white. A base of 100 gives 50 at k = 0, 100 at k = 4 and 177 at k = 7.
        const int v = k < 5 ? base * (k + 4) / 8 : base + (255 - base) * (k - 4) / 6;
        out[1 + 8 * r + k][c] = uint8_t(v);
      }
  for (int m = 0; m < 16; m++)
    for (int c = 0; c < 3; c++) out[MARK + m][c] = kMarks[m][c];
  for (int g = 0; g < 16; g++)
    out[GREY + g][0] = out[GREY + g][1] = out[GREY + g][2] = uint8_t(g * 17);
  for (int f = 0; f < 11; f++)
    for (int c = 0; c < 3; c++) out[FLOORC + f][c] = kFloors[f][c];
}

void DrawSampleTile(int t, Tile& tile) {
  // The tests rely on the tile constants rising in this order: each range has only an upper limit,
  // and its lower one comes from the tests before it. A new group must be inserted at its place by
  // number.
  if (t == GRASS) return Texture(tile, R_GRASS, 3, 4, 1, 80);
  // The comma lets two void calls share the return; tile 3 then gets the scattered dots of Object
  // 2.
  if (t < SAND) return Terrain(tile, R_GRASS, t), void(t == 3 ? Object(tile, 2) : void());
  if (t < DIRT) return Terrain(tile, R_SAND, t);
  if (t < ROCK) return Terrain(tile, R_DIRT, t);
  if (t < DEEP_WATER) return Terrain(tile, R_ROCK, t);
  if (t == DEEP_WATER) return Texture(tile, R_WATER, 0, 2, t, 70);
  if (t == WATER) return Terrain(tile, R_WATER, t);
  if (t == WAVES) {
    Terrain(tile, R_WATER, t);
    // Three short crests at y = 3, 9 and 15 start at x = 5, 3 and 5.
    for (int y = 3; y < 16; y += 6) Line(tile, 2 + y % 4, y, 7 + y % 4, y, Shade(R_WATER, 7));
    return;
  }
  // The offset from SHORE is the kind of border, the same 0 to 11 that ShoreKind in mapgen.cpp
  // adds to SHORE. Water comes first, which is what brings in the foam.
  if (t < SAND_GRASS) return Transition(tile, R_WATER, R_SAND, t - SHORE, t);
  if (t < GRASS_DIRT) return Transition(tile, R_SAND, R_GRASS, t - SAND_GRASS, t);
  if (t < BRICK) return Transition(tile, R_GRASS, R_DIRT, t - GRASS_DIRT, t);
  if (t <= BRICK_OLD) return Bricks(tile, R_BRICK, t, t == BRICK_OLD);
  if (t <= STONE_OLD) return Bricks(tile, R_STONE, t, t == STONE_OLD);
  if (t == WALL_TOP) return Texture(tile, R_STONE, 0, 2, t, 50);
  if (t == WOOD_WALL) return Special(tile, 0);
  // The door is painted over finished brickwork, so the bricks have to be drawn first; the window
  // below works alike.
  if (t == BRICK_DOOR)
    return Bricks(tile, R_BRICK, t, false), Fill(tile, 4, 4, 11, 15, Shade(R_WOOD, 1));
  if (t == STONE_WINDOW)
    return Bricks(tile, R_STONE, t, false), Fill(tile, 4, 4, 11, 10, Shade(R_WATER, 6));
  if (t < TREE) return Path(tile, t - PATH);
  if (t < WOOD_FLOOR) return Object(tile, t - TREE);
  if (t <= STAIRS) return Special(tile, t - WOOD_FLOOR);
  if (t == SNOW) return Terrain(tile, R_SNOW, t);
  if (t == ICE) return Texture(tile, R_SNOW, 3, 6, t, 20);
  if (t == LAVA) return Terrain(tile, R_LAVA, t);
  if (t == LAVA_ROCK) return Texture(tile, R_LAVA, 0, 3, t, 30);
  if (t < ARROW) return Marker(tile, t - DIGIT);
  if (t < SYMBOL) return Arrow(tile, t - ARROW);
  if (t < DARK_GRASS) return Symbol(tile, t - SYMBOL);
  if (t < CLIFF) return Texture(tile, R_LEAF, 1, 4, t, 50);
  if (t < FIELD) {
    Texture(tile, R_ROCK, 0, 3, t, 30);
    // The lines drop by one pixel from left to right, and odd tile numbers start one row lower.
    for (int y = 2 + t % 2; y < 16; y += 5) Line(tile, 0, y, 15, y + 1, Shade(R_ROCK, 0));
    return;
  }
  if (t < FLOOR) {
    Terrain(tile, R_DIRT, t);
    // t % 3 picks shade 5, 6 or 7, which stays inside the grass ramp.
    for (int x = 1 + t % 2; x < 16; x += 4) Line(tile, x, 0, x, 15, Shade(R_GRASS, 5 + t % 3));
    return;
  }
  // Whatever passed all the tests above is taken as a floor tile.
  FloorTile(tile, t - FLOOR);
}
