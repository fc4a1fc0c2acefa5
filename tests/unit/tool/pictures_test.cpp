// Rendering follows the editor's drawing rules; sheets go out and come in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include "format/tilepixels.h"

#include "tool/colours.h"
#include "tool/refusal.h"
#include "tool/render.h"
#include "tool/sheet.h"
#include "tool_fixture.h"

namespace {

// Pixels run from 1 + 3t to 7 + 3t, so for the small groups used here none is colour 0, and two
// tiles differ at every pixel position. A cell drawn with the wrong tile or left blank therefore
// can't pass CellIs by chance.
TileData Group(int n) {
  TileData tiles;
  tiles.header.MaxTile = uint16_t(n);
  tiles.tiles.resize(n);
  for (int t = 0; t < n; t++)
    for (int i = 0; i < 256; i++) tiles.tiles[t][i] = uint8_t(1 + t * 3 + i % 7);
  return tiles;
}

// The cell count has to agree with MaxX and MaxY. The cells start zeroed, so both layers hold tile
// 0 and no marker until a test sets them.
MapData Map(int w, int h) {
  MapData map;
  map.header.MaxX = uint16_t(w);
  map.header.MaxY = uint16_t(h);
  map.cells.assign(size_t(w) * h, _MAP{});
  return map;
}

// Takes cell coordinates, not pixels, and compares palette indices row by row: i = 35 is column 3,
// row 2 of the cell.
bool CellIs(const Picture& p, int cx, int cy, const uint8_t* pixels) {
  for (int i = 0; i < 256; i++)
    if (p.At(16 * cx + i % 16, 16 * cy + i / 16) != pixels[i]) return false;
  return true;
}

TEST(Render, TilesCheckerAndMissingTilesAsTheEditorDrawsThem) {
  const TileData tiles = Group(5);
  MapData map = Map(4, 1);
  // The group has tiles 0 to 4, so 5 is the first number it lacks, and 999 and 1000 sit on either
  // side of the checker's limit.
  const uint16_t numbers[] = {3, 5, 999, 1000};
  for (int x = 0; x < 4; x++) map.At(x, 0).TileNum[0] = numbers[x];
  const Picture p = RenderMap("M", map, tiles, TestStand(), {});
  const uint8_t zero[256] = {};
  EXPECT_TRUE(CellIs(p, 0, 0, tiles.tiles[3].data()));
  EXPECT_TRUE(CellIs(p, 1, 0, zero)) << "a number the group lacks is colour 0";
  EXPECT_TRUE(CellIs(p, 2, 0, zero));
  EXPECT_TRUE(CellIs(p, 3, 0, MISSING_TILE.pixels)) << "1000 and above: the checker";
  EXPECT_EQ(p.width, 64);
  // A tile group's palette holds only 132 colours. Index 200 lies past them and comes from
  // TestStand, whose red value equals the index.
  EXPECT_EQ(p.palette[3 * 200], 200);
}

TEST(Render, LayersGridMarkersAndView) {
  const TileData tiles = Group(4);
  MapData map = Map(3, 2);
  map.At(0, 0).TileNum[0] = 1, map.At(0, 0).TileNum[1] = 0;  // layer 1's tile 0: nothing
  map.At(1, 0).TileNum[0] = 1, map.At(1, 0).TileNum[1] = 2;
  map.At(2, 1).Galsu = 1;
  map.At(1, 1).Galsu = 2;  // only 1 is marked
  RenderOptions both;
  // Value 2 draws both layers, with layer 1 over layer 0; value 1 below draws layer 1 alone.
  both.layer = 2;
  const Picture p = RenderMap("M", map, tiles, TestStand(), both);
  EXPECT_TRUE(CellIs(p, 0, 0, tiles.tiles[1].data()));
  EXPECT_TRUE(CellIs(p, 1, 0, tiles.tiles[2].data()));
  // Layer 1's colour 0 is transparent: layer 0 shows through it.
  TileData keyed = tiles;
  // Clears the even columns of tile 2, so the cell must alternate: odd columns from layer 1, even
  // columns from layer 0's tile 1.
  for (int i = 0; i < 256; i += 2) keyed.tiles[2][i] = 0;
  const Picture k = RenderMap("M", map, keyed, TestStand(), both);
  for (int i = 0; i < 256; i++)
    ASSERT_EQ(k.At(16 + i % 16, i / 16), i % 2 ? keyed.tiles[2][i] : tiles.tiles[1][i]) << i;
  RenderOptions one;
  one.layer = 1;
  // Tile 0 means nothing only when layer 1 lies over layer 0. Alone, the same cell shows tile 0's
  // real pixels.
  EXPECT_TRUE(CellIs(RenderMap("M", map, tiles, TestStand(), one), 0, 0, tiles.tiles[0].data()));
  EXPECT_EQ(RenderMap("M", map, keyed, TestStand(), one).At(16, 0), 0) << "alone, drawn as it is";
  RenderOptions marks;
  marks.grid = marks.attr = true;
  const Picture m = RenderMap("M", map, tiles, TestStand(), marks);
  // The marked cell (2, 1) starts at pixel (32, 16). Offsets 4 and 11 are inked and 12 is not,
  // which fixes where the marker ends on the diagonal.
  EXPECT_EQ(m.At(32 + 4, 16 + 4), INK);
  EXPECT_EQ(m.At(32 + 11, 16 + 11), INK);
  EXPECT_NE(m.At(32 + 12, 16 + 12), INK);
  EXPECT_NE(m.At(16 + 6, 16 + 6), INK);
  EXPECT_EQ(m.At(16, 5), INK);  // the grid's left edge
  EXPECT_EQ(m.At(5, 16), INK);  // and top edge
  RenderOptions view;
  // The view is counted in cells: 2 columns give 32 pixels, and its first cell is the map's (1,
  // 0). That cell shows tile 1 rather than 2 because the default options leave layer 1 out.
  view.x = 1, view.y = 0, view.w = 2, view.h = 2;
  const Picture v = RenderMap("M", map, tiles, TestStand(), view);
  EXPECT_EQ(v.width, 32);
  EXPECT_TRUE(CellIs(v, 0, 0, tiles.tiles[1].data()));
  // Columns 1 to 3 would pass the map's last column, 2. Such a view is refused, not trimmed.
  view.w = 3;
  EXPECT_THROW(RenderMap("M", map, tiles, TestStand(), view), Refused);
}

using Sheets = ToolFolder;

// An RGBA sheet of `count` tiles, 10 a row, from a colour function.
template <typename F>
Picture RgbaSheet(int count, F colour) {
  Picture p;
  p.indexed = false;
  p.width = 160;
  // Rows are rounded up and the whole last row is painted, so a count of 2 still makes a sheet of
  // 10 whole cells.
  p.height = 16 * ((count + 9) / 10);
  p.pixels.assign(size_t(p.width) * p.height * 4, 0);
  for (int y = 0; y < p.height; y++)
    for (int x = 0; x < p.width; x++) {
      // Colours are packed as 0xRRGGBBAA, with alpha in the lowest byte.
      const uint32_t c = colour(x, y);
      uint8_t* px = &p.pixels[(size_t(y) * p.width + x) * 4];
      px[0] = uint8_t(c >> 24), px[1] = uint8_t(c >> 16), px[2] = uint8_t(c >> 8),
      px[3] = uint8_t(c);
    }
  return p;
}

TEST_F(Sheets, IndexedSheetKeepsEveryIndexAndColour) {
  TileData tiles = Group(14);
  // Tile 13 uses all indices 0 to 131, the full range a tile group's palette can colour.
  for (int i = 0; i < 256; i++) tiles.tiles[13][i] = uint8_t(i % 132);
  // Starts at 3 to leave colour 0 black. 396 bytes are 132 colours of three bytes.
  for (int i = 3; i < 396; i++) tiles.header.PaletteData[i / 3][i % 3] = uint8_t(i * 11);
  const Picture sheet =
      SheetOfTiles(tiles, PicturePalette(&tiles.header.PaletteData[0][0], TestStand()));
  WritePng(Path("s.png"), sheet);
  const Picture read = ReadPng(Path("s.png"));
  ASSERT_TRUE(read.indexed);
  // The braces hold the count, margin, spacing and any_index. A count of -1, as used below, takes
  // all whole cells.
  const TileData back = TilesFromSheet("s.png", read, {14, 0, 0, false});
  for (int t = 0; t < 14; t++) EXPECT_EQ(back.tiles[t], tiles.tiles[t]) << t;
  EXPECT_EQ(std::memcmp(back.header.PaletteData, tiles.header.PaletteData, 396), 0);
  // The sheet has 20 cells; without --count all whole cells are tiles.
  EXPECT_EQ(TilesFromSheet("s.png", read, {}).header.MaxTile, 20);
  EXPECT_THROW(TilesFromSheet("s.png", read, {21, 0, 0, false}), Refused);
  Picture high = read;
  // 132 is the first index past the group's palette. Pixel (3, 3) of the sheet is byte 3 * 16 + 3
  // = 51 of tile 0.
  high.At(3, 3) = 132;
  EXPECT_EQ(TilesFromSheet("s.png", high, {-1, 0, 0, true}).tiles[0][3 * 16 + 3], 132);
  // Without any_index an index above 131 makes the sheet a picture taken by its colours.
  // (133 colours: reduced, colour 0 black.)
  const TileData colours = TilesFromSheet("s.png", high, {});
  EXPECT_EQ(colours.header.MaxTile, 20);
  EXPECT_EQ(colours.header.PaletteData[0][0] | colours.header.PaletteData[0][1] |
                colours.header.PaletteData[0][2],
            0);
}

TEST_F(Sheets, FewColoursAreTakenExactlyBlackFirst) {
  // Colours in order of first appearance; alpha 0 is colour 0 and not a colour.
  const Picture p = RgbaSheet(2, [](int x, int y) -> uint32_t {
    // The first two rows are transparent, so the checks below read pixel 2 * 16, the start of the
    // first opaque row.
    if (y < 2) return 0x12345600;  // transparent
    return x < 16 ? 0xFF000AFFu : (x < 32 ? 0x000000FFu : 0x0102AAFFu);
  });
  const TileData t = TilesFromSheet("p.png", p, {});
  // No count was given, so all ten cells of the 160-pixel row become tiles, not just two.
  EXPECT_EQ(t.header.MaxTile, 10);
  EXPECT_EQ(t.tiles[0][0], 0);
  EXPECT_EQ(t.tiles[0][2 * 16], 1);
  // Opaque black takes colour 0 and uses up no new number, so the next colour met, 0x0102AA, is 2
  // and not 3.
  EXPECT_EQ(t.tiles[1][2 * 16], 0);
  EXPECT_EQ(t.tiles[2][2 * 16], 2);
  EXPECT_EQ(t.header.PaletteData[1][0], 0xFF);
  EXPECT_EQ(t.header.PaletteData[1][2], 0x0A);
  EXPECT_EQ(t.header.PaletteData[2][2], 0xAA);
}

TEST_F(Sheets, ManyColoursAreReducedDeterministicallyWithBlackKept) {
  const auto colour = [](int x, int y) -> uint32_t {
    // Each tile begins with one opaque black pixel and one transparent pixel. Both must end as
    // colour 0 however the other colours are merged.
    if (x % 16 == 0 && y % 16 == 0) return 0x000000FFu;
    if (x % 16 == 1 && y % 16 == 0) return 0x00000000u;
    return uint32_t(x * 37 % 256) << 24 | uint32_t(y * 11 % 256) << 16 |
           uint32_t((x * y) % 256) << 8 | 0xFF;
  };
  const Picture p = RgbaSheet(200, colour);
  const TileData a = TilesFromSheet("p.png", p, {}), b = TilesFromSheet("p.png", p, {});
  // Two runs on the same picture must agree in every byte, palette order included.
  EXPECT_EQ(TileBytes(a), TileBytes(b));
  EXPECT_EQ(a.header.PaletteData[0][0] | a.header.PaletteData[0][1] | a.header.PaletteData[0][2],
            0);
  EXPECT_EQ(a.tiles[7][0], 0) << "black stays colour 0";
  EXPECT_EQ(a.tiles[7][1], 0) << "transparent is colour 0";
  // Each pixel's reduced colour is close to its own in the display's levels.
  double error = 0;
  for (int t = 0; t < 200; t++)
    for (int i = 0; i < 256; i++) {
      const int x = 16 * (t % 10) + i % 16, y = 16 * (t / 10) + i / 16;
      const uint32_t c = colour(x, y);
      const uint8_t* reduced = a.header.PaletteData[a.tiles[t][i]];
      for (int k = 0; k < 3; k++) {
        // Both sides are cut to 6 bits, levels 0 to 63, before they are compared. Transparent
        // pixels have no colour to match and add no error.
        const double d = double(int(c >> (24 - 8 * k) & 0xFF) >> 2) - (reduced[k] >> 2);
        if (c & 0xFF) error += d * d;
      }
    }
  // 63 is the peak level. More than 24 dB means a mean squared error below about 15.8, or roughly
  // 4 levels per channel.
  const double psnr = 10 * std::log10(63.0 * 63.0 / (error / (200 * 256 * 3)));
  EXPECT_GT(psnr, 24.0);
}

TEST_F(Sheets, MarginSpacingAndTheLimitOf1000) {
  Picture p = RgbaSheet(
      10, [](int x, int) -> uint32_t { return x % 17 == 16 ? 0xFFFFFFFFu : 0x102030FFu; });
  // Cells of 16 with one pixel between them: 160 / 17 -> 9 whole cells a row.
  EXPECT_EQ(TilesFromSheet("p.png", p, {-1, 0, 1, false}).header.MaxTile, 9);
  // A margin of 2 leaves at most 158 pixels, room for 9 whole cells of 16.
  EXPECT_EQ(SheetCells(160, 2, 0), 9);
  // 1010 cells are refused, not cut to the limit; an explicit count of 1000 takes the first 1000.
  Picture big = RgbaSheet(1010, [](int, int) -> uint32_t { return 0x000000FFu; });
  EXPECT_THROW(TilesFromSheet("big.png", big, {}), Refused);
  EXPECT_EQ(TilesFromSheet("big.png", big, {1000, 0, 0, false}).header.MaxTile, 1000);
}

}  // namespace
