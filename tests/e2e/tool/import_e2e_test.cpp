// A Tiled user's own maps through from-tmx: made here, saved again by the real Tiled
// 1.8, imported, and drawn by render exactly as tmxrasterizer draws the source over
// black (up to the colour reduction); the losses told, and refusals that write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/e2e/tool/tiled_maker.h"
#include "tests/e2e/tool/tool_run.h"
#include "tool/mapdata.h"
#include "tool/png_io.h"

namespace {

using maker::Art;

struct MapCase {
  const char* what;
  std::function<void(const ToolDir&)> make;             // writes src/map.tmx and what it names
  const char* saved_as;                                 // what Tiled saves it as: "tmx" or "json"
  const char* hide;                                     // tmxrasterizer's options: layers not drawn
  double min_psnr;                                      // 0: the pictures must be equal
  std::vector<const char*> warnings;                    // parts of the warning lines, one line each
  std::function<void(const MapData&)> check = nullptr;  // what else the map must hold
};

std::string Name(const char* what) {
  std::string name = what;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// The attribute layer and the events of Several.
void AttributesAndEvents(const MapData& map) {
  EXPECT_EQ(map.At(3, 2).Galsu, 1);
  EXPECT_EQ(map.At(7, 5).Galsu, 9);
  EXPECT_EQ(map.At(3, 3).Galsu, 0);
  const uint32_t event = map.At(3, 2).ExecuteEvent;
  EXPECT_EQ(event, uint32_t(-5));
  int events = 0;
  for (const _MAP& cell : map.cells) events += cell.ExecuteEvent != 0;
  EXPECT_EQ(events, 1);
}

// One tileset at firstgid 1, three layers of CSV, XML and plain base64, flipped tiles,
// holes and opaque black in the upper layers: twelve colours, so taken exactly.
void FromScratch(const ToolDir& d) {
  const Art art{16, 16, 4, 4, 0, 0, true};
  maker::WriteSheet(d.Path("src/tiles.png"), art);
  const int cells = 40 * 30;
  std::string tmx = maker::MapOpen(40, 30, 16) + "<tileset firstgid=\"1\" " +
                    maker::SheetTileset(art, "tiles", "tiles.png").substr(9) + "\n";
  tmx += maker::Layer(1, "ground", 40, 30, maker::Gids(cells, 1, 16, 0, true, 1), "csv");
  tmx += maker::Layer(2, "middle", 40, 30, maker::Gids(cells, 1, 16, 3, true, 2), "xml");
  tmx += maker::Layer(3, "top", 40, 30, maker::Gids(cells, 1, 16, 2, true, 3), "base64");
  d.WriteText("src/map.tmx", tmx + "</map>\n");
}

// Several tilesets: an external TSX with margin, spacing and a trans colour, and an
// image collection; a group with an offset, a hidden layer, objects, an image layer, an
// attribute layer and events, properties; zlib.
void Several(const ToolDir& d) {
  Art sheet{16, 16, 5, 3, 2, 1, false, false, true};
  maker::WriteSheet(d.Path("src/sheet.png"), sheet);
  d.WriteText("src/sheet.tsx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                                   maker::SheetTileset(sheet, "sheet", "sheet.png") + "\n");
  const Art loose{16, 16, 1, 1, 0, 0, true, false, false, 7};
  std::string collection =
      "<tileset firstgid=\"100\" name=\"loose\" tilewidth=\"16\" tileheight=\"16\" "
      "tilecount=\"3\" columns=\"0\"><properties><property name=\"kind\" "
      "value=\"loose\"/></properties>";
  for (int t = 0; t < 3; t++) {
    maker::WriteTileImage(d.Path("src/loose" + std::to_string(t) + ".png"), loose, t);
    collection += "<tile id=\"" + std::to_string(t) + "\"><image width=\"16\" height=\"16\" " +
                  "source=\"loose" + std::to_string(t) + ".png\"/></tile>";
  }
  const int cells = 30 * 20;
  std::string tmx = maker::MapOpen(30, 20, 16) +
                    "<properties><property name=\"author\" value=\"me\"/></properties>\n" +
                    "<tileset firstgid=\"1\" source=\"sheet.tsx\"/>\n" + collection +
                    "</tileset>\n";
  tmx += maker::Layer(1, "floor", 30, 20, maker::Gids(cells, 1, 15, 0, false, 4), "zlib");
  tmx += maker::Layer(2, "ghost", 30, 20, maker::Gids(cells, 1, 15, 0, false, 5), "zlib",
                      " visible=\"0\"");
  tmx += "<group id=\"3\" name=\"things\" offsetx=\"16\">";
  tmx += maker::Layer(4, "rocks", 30, 20, maker::Gids(cells, 100, 3, 4, true, 6), "zlib", "",
                      "<properties><property name=\"solid\" type=\"bool\" "
                      "value=\"true\"/></properties>");
  tmx += maker::Layer(5, "leaves", 30, 20, maker::Gids(cells, 1, 15, 5, true, 7), "zlib");
  tmx += "</group>\n";
  std::vector<uint32_t> attribute(cells);
  attribute[2 * 30 + 3] = 1 + 1, attribute[5 * 30 + 7] = 1 + 9;
  tmx += maker::Layer(6, "attribute", 30, 20, attribute, "csv");
  tmx +=
      "<objectgroup id=\"7\" name=\"events\"><object id=\"1\" x=\"48\" y=\"32\" width=\"16\" "
      "height=\"16\"><properties><property name=\"event\" type=\"int\" "
      "value=\"-5\"/></properties></object></objectgroup>\n";
  tmx +=
      "<objectgroup id=\"8\" name=\"notes\"><object id=\"2\" x=\"10\" y=\"10\"/><object "
      "id=\"3\" x=\"40\" y=\"40\" width=\"20\" height=\"20\"/></objectgroup>\n";
  tmx += "<imagelayer id=\"9\" name=\"sky\"><image source=\"loose0.png\"/></imagelayer>\n";
  d.WriteText("src/map.tmx", tmx + "</map>\n");
}

// Tiles of 32x32 pixels with thousands of colours, gzip: each tile four cells, colours
// reduced.
void BigTiles(const ToolDir& d) {
  const Art art{32, 32, 3, 3, 0, 0, true, true};
  maker::WriteSheet(d.Path("src/big.png"), art);
  const int cells = 20 * 15;
  std::string tmx = maker::MapOpen(20, 15, 32) + "<tileset firstgid=\"1\" " +
                    maker::SheetTileset(art, "big", "big.png").substr(9) + "\n";
  tmx += maker::Layer(1, "a", 20, 15, maker::Gids(cells, 1, 9, 0, true, 8), "gzip");
  tmx += maker::Layer(2, "b", 20, 15, maker::Gids(cells, 1, 9, 3, true, 9), "gzip");
  tmx += maker::Layer(3, "c", 20, 15, maker::Gids(cells, 1, 9, 6, false, 10), "gzip");
  d.WriteText("src/map.tmx", tmx + "</map>\n");
}

// Saved by Tiled as JSON; zstd and a tinted group.
void Tinted(const ToolDir& d) {
  const Art art{16, 16, 4, 2, 0, 0, true};
  maker::WriteSheet(d.Path("src/tiles.png"), art);
  const int cells = 24 * 16;
  std::string tmx = maker::MapOpen(24, 16, 16) + "<tileset firstgid=\"1\" " +
                    maker::SheetTileset(art, "tiles", "tiles.png").substr(9) + "\n";
  tmx += maker::Layer(1, "ground", 24, 16, maker::Gids(cells, 1, 8, 0, true, 11), "zstd");
  tmx += "<group id=\"2\" name=\"tinted\" tintcolor=\"#ffc0a0\">";
  tmx += maker::Layer(3, "cover", 24, 16, maker::Gids(cells, 1, 8, 2, true, 12), "zstd");
  tmx += "</group>";
  d.WriteText("src/map.tmx", tmx + "</map>\n");
}

// A layer of 60 % opacity above: layer 1 holds it over black, not over layer 0.
void Translucent(const ToolDir& d) {
  const Art art{16, 16, 4, 2, 0, 0, true};
  maker::WriteSheet(d.Path("src/tiles.png"), art);
  const int cells = 24 * 16;
  std::string tmx = maker::MapOpen(24, 16, 16) + "<tileset firstgid=\"1\" " +
                    maker::SheetTileset(art, "tiles", "tiles.png").substr(9) + "\n";
  tmx += maker::Layer(1, "ground", 24, 16, maker::Gids(cells, 1, 8, 0, true, 11), "csv");
  tmx += maker::Layer(2, "mist", 24, 16, maker::Gids(cells, 1, 8, 3, false, 13), "csv",
                      " opacity=\"0.6\"");
  d.WriteText("src/map.tmx", tmx + "</map>\n");
}

uint32_t Rgb(const Picture& p, int x, int y) {
  const uint8_t* c = &p.palette[3 * p.At(x, y)];
  return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

// Tiled's picture over black, at (x, y).
uint32_t OverBlack(const Picture& p, int x, int y) {
  const uint8_t* c = &p.pixels[(size_t(y) * p.width + x) * 4];
  uint32_t rgb = 0;
  for (int k = 0; k < 3; k++) rgb = rgb << 8 | uint32_t(std::lround(c[k] * c[3] / 255.0));
  return rgb;
}

class Import : public ::testing::TestWithParam<MapCase> {};

TEST_P(Import, RenderIsTiledsPicture) {
  const MapCase& c = GetParam();
  ToolDir d("import-" + Name(c.what));
  std::filesystem::create_directories(d.Path("src"));
  d.CopyData("STAND.PAL");
  c.make(d);
  const std::string saved = std::string("src/tiled.") + c.saved_as;
  ProgramRun run =
      d.Tiled("tiled", std::string("--export-map ") + c.saved_as + " src/map.tmx " + saved);
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tool("from-tmx " + saved + " OUT.MAP");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Lines(run.err), int(c.warnings.size())) << run.err;
  for (const char* warning : c.warnings)
    EXPECT_NE(run.err.find(warning), std::string::npos) << warning << "\n" << run.err;
  const MapData map = LoadMap(d.Path("OUT.MAP"));
  const TileData tiles = LoadTiles(d.Path("OUT.TIL"));
  EXPECT_EQ(TileGroupName(map.header), "OUT.TIL");
  EXPECT_EQ(std::string(tiles.header.CODE), "Tile Group File!!");
  EXPECT_EQ(tiles.header.PaletteData[0][0] | tiles.header.PaletteData[0][1] |
                tiles.header.PaletteData[0][2],
            0);
  if (tiles.tiles.size() <= 256) {
    for (const _MAP& cell : map.cells) ASSERT_TRUE(cell.TileNum[0] < 256 && cell.TileNum[1] < 256);
  }
  run = d.Tool("check OUT.MAP");
  EXPECT_EQ(run.status, 0) << run.err;
  if (c.check) c.check(map);

  // Layer 1 over layer 0, colour 0 of layer 1 and its tile 0 as nothing.
  ASSERT_EQ(d.Tool("render OUT.MAP l0.png --layer 0").status, 0);
  ASSERT_EQ(d.Tool("render OUT.MAP l1.png --layer 1").status, 0);
  run = d.Tiled("tmxrasterizer", std::string(c.hide) + " src/map.tmx theirs.png");
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture l0 = ReadPng(d.Path("l0.png")), l1 = ReadPng(d.Path("l1.png")),
                theirs = ReadPng(d.Path("theirs.png"));
  // Tiled's picture grows by the layers' offsets; the map's cells are its top left.
  ASSERT_GE(theirs.width, l0.width);
  ASSERT_GE(theirs.height, l0.height);
  double error = 0;
  for (int y = 0; y < l0.height; y++) {
    for (int x = 0; x < l0.width; x++) {
      const bool upper = map.At(x / 16, y / 16).TileNum[1] != 0 && l1.At(x, y) != 0;
      const uint32_t ours = upper ? Rgb(l1, x, y) : Rgb(l0, x, y), want = OverBlack(theirs, x, y);
      if (c.min_psnr == 0) {
        ASSERT_EQ(ours, want) << x << "," << y;
      }
      for (int k = 0; k < 3; k++) {
        const int e = int(ours >> (8 * k) & 0xFF) / 4 - int(want >> (8 * k) & 0xFF) / 4;
        error += e * e;
      }
    }
  }
  const double psnr =
      error == 0 ? 99 : 10 * std::log10(63.0 * 63 * 3 * l0.width * l0.height / error);
  std::printf("%s: %zu tiles, PSNR %.1f dB\n", c.what, tiles.tiles.size(), psnr);
  EXPECT_GE(psnr, c.min_psnr);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, Import,
    ::testing::Values(
        MapCase{"from scratch", FromScratch, "tmx", "", 0, {}},
        MapCase{"several tilesets",
                Several,
                "tmx",
                "--hide-layer attribute --hide-layer events --hide-layer notes --hide-layer sky",
                0,
                {"2 objects ignored", "1 image layer ignored", "1 hidden layer skipped",
                 "3 custom properties ignored", "cells use tile numbers above 255"},
                AttributesAndEvents},
        MapCase{"32x32 tiles",
                BigTiles,
                "tmx",
                "",
                24,
                {"colours reduced from", "cells use tile numbers above 255"}},
        MapCase{"JSON", Tinted, "json", "", 0, {}},
        MapCase{"layer opacity", Translucent, "tmx", "", 15, {"semi-transparency approximated"}}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return Name(info.param.what); });

}  // namespace
