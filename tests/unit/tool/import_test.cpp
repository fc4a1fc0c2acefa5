// The rules of the import on small maps: which tile is numbered first, colour 0 on layer
// 1, and the folder a map may name files in.
#include <gtest/gtest.h>

#include "tests/tiled_maker.h"
#include "tool/import.h"
#include "tool/refusal.h"
#include "tool/tiled_read.h"
#include "tool_fixture.h"

namespace {

using Import = ToolFolder;

// Layer `layer`'s tile number at (x, 0), read out of the packed cell.
int Tile(const Imported& in, int x, int layer) { return in.map.At(x, 0).TileNum[layer]; }

// Tiles of one colour each: red, green, blue, and a black one with transparent holes.
TiledMap Solid(const std::string& dir, const std::vector<std::vector<uint32_t>>& layers,
               int width) {
  std::vector<uint8_t> rgba(size_t(64) * 16 * 4);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 64; x++) {
      uint8_t* p = &rgba[(size_t(y) * 64 + x) * 4];
      const int t = x / 16;
      p[0] = t == 0 ? 200 : 0, p[1] = t == 1 ? 200 : 0, p[2] = t == 2 ? 200 : 0;
      p[3] = t == 3 && (x + y) % 2 ? 0 : 255;
    }
  maker::WritePngFile(dir + "/solid.png", 64, 16, rgba);
  TiledMap map;
  map.file = dir + "/m.tmx";
  map.orientation = "orthogonal";
  map.width = width, map.height = 1, map.tile_width = map.tile_height = 16;
  TiledTileset set;
  set.firstgid = 1, set.tile_width = set.tile_height = 16, set.image = dir + "/solid.png";
  map.tilesets.push_back(set);
  for (const auto& gids : layers) {
    TiledLayer layer;
    layer.gids = gids;
    map.layers.push_back(layer);
  }
  return map;
}

TEST_F(Import, MostUsedFirstAndBlackOnlyForWhatLayerZeroShowsBlack) {
  // Blue in 5 cells, red in 3, green in 1: numbered in that order.
  Imported in = ImportTiledMap(Solid(dir, {{3, 3, 1, 3, 1, 2, 3, 3, 1}}, 9), "M.TIL");
  ASSERT_EQ(in.tiles.tiles.size(), 3u);
  EXPECT_EQ(Tile(in, 0, 0), 0);
  EXPECT_EQ(Tile(in, 2, 0), 1);
  EXPECT_EQ(Tile(in, 5, 0), 2);
  EXPECT_TRUE(in.warnings.empty());
  // An empty cell on layer 0 is black: that picture is tile 0, whatever its count.
  in = ImportTiledMap(Solid(dir, {{3, 3, 0, 3}}, 4), "M.TIL");
  ASSERT_EQ(in.tiles.tiles.size(), 2u);
  EXPECT_EQ(Tile(in, 2, 0), 0);
  EXPECT_EQ(Tile(in, 0, 0), 1);
  for (uint8_t v : in.tiles.tiles[0]) ASSERT_EQ(v, 0);
}

TEST_F(Import, LayerOneNeverTakesColourZeroForWhatIsOpaque) {
  // The black tile with holes above red, and the same black tile on layer 0.
  const Imported in = ImportTiledMap(Solid(dir, {{1, 4, 2}, {4, 0, 0}}, 3), "M.TIL");
  ASSERT_NE(Tile(in, 0, 1), 0);
  EXPECT_EQ(Tile(in, 1, 1), 0) << "nothing above";
  const auto& upper = in.tiles.tiles[Tile(in, 0, 1)];
  const auto& lower = in.tiles.tiles[Tile(in, 1, 0)];
  for (int i = 0; i < 256; i++) {
    const bool hole = (i % 16 + i / 16) % 2;
    EXPECT_EQ(lower[i], 0) << i;  // black or transparent over black: colour 0
    if (hole) {
      EXPECT_EQ(upper[i], 0) << i;
    } else {
      ASSERT_NE(upper[i], 0) << i;
      for (int k = 0; k < 3; k++) EXPECT_EQ(in.tiles.header.PaletteData[upper[i]][k], 0);
    }
  }
}

TEST_F(Import, SourcesStayInTheMapsFolder) {
  const std::string map = dir + "/maps/m.tmx";
  std::filesystem::create_directories(dir + "/maps/art");
  const struct {
    const char* source;
    bool inside;
  } cases[] = {{"art/a.png", true},
               {"art/../b.png", true},
               {"../c.png", false},
               {"art/../../c.png", false},
               {"/etc/passwd", false}};
  for (const auto& c : cases) {
    bool refused = false;
    try {
      SourcePath(dir + "/maps", map, c.source, false);
    } catch (const Refused& r) {
      refused = true;
      EXPECT_EQ(r.file, map);
      EXPECT_NE(r.reason.find("--allow-outside"), std::string::npos);
    }
    EXPECT_EQ(refused, !c.inside) << c.source;
    EXPECT_NO_THROW(SourcePath(dir + "/maps", map, c.source, true)) << c.source;
  }
}

}  // namespace
