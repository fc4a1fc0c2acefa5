// A Tiled user's own maps through from-tmx: made here, saved again by the real Tiled
// 1.8, imported, and drawn by render exactly as tmxrasterizer draws the source over
// black (up to the colour reduction); the losses told, and refusals that write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/e2e/tool/tool_run.h"
#include "tests/tiled_maker.h"
#include "tool/mapdata.h"
#include "tool/png_io.h"

namespace {

using maker::Art;

// One row of the test table below. The test hands `make` a fresh folder, lets Tiled save the
// result when `saved_as` is not empty, imports it, and holds the map against the remaining fields.
// `check` has a default, so a row may stop after `warnings`.
struct MapCase {
  const char* what;
  std::function<void(const ToolDir&)> make;  // writes src/map.tmx and what it names
  const char* saved_as;  // what Tiled saves it as: "tmx" or "json"; "" to take it as written
  const char* hide;      // tmxrasterizer's options: layers not drawn
  double min_psnr;       // 0: the pictures must be equal
  // The number of entries counts too: the import must print exactly this many lines, so a new
  // warning needs its own entry here.
  std::vector<const char*> warnings;                    // parts of the warning lines, one line each
  std::function<void(const MapData&)> check = nullptr;  // what else the map must hold
};

// Turns a case's title into text fit for a folder name and a gtest parameter name, which may hold
// only letters, digits and underscores: "Tiled 1.0 file" becomes "Tiled_1_0_file". Titles that
// differ only in punctuation would clash, and gtest wants these names unique. The cast is needed
// because isalnum is undefined for negative char values.
std::string Name(const char* what) {
  std::string name = what;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// The attribute layer and the events of Several.
void AttributesAndEvents(const MapData& map) {
  // The attribute is the gid less the tileset's firstgid of 1: Several puts gid 2 at (3, 2) and
  // gid 10 at (7, 5). A cell without a tile, such as (3, 3), has attribute 0.
  EXPECT_EQ(map.At(3, 2).Galsu, 1);
  EXPECT_EQ(map.At(7, 5).Galsu, 9);
  EXPECT_EQ(map.At(3, 3).Galsu, 0);
  const uint32_t event = map.At(3, 2).ExecuteEvent;
  // The event is held unsigned, so -5 comes back as 2^32 - 5.
  EXPECT_EQ(event, uint32_t(-5));
  // Counting the cells shows that the event landed on (3, 2) and on no other cell, and that the
  // objects of "notes" made none.
  int events = 0;
  for (const _MAP& cell : map.cells) events += cell.ExecuteEvent != 0;
  EXPECT_EQ(events, 1);
}

// One tileset at firstgid 1, three layers of CSV, XML and plain base64, flipped tiles,
// holes and opaque black in the upper layers: twelve colours, so taken exactly.
void FromScratch(const ToolDir& d) {
  // A sheet of 4 x 4 tiles, hence the 16 gids from 1 that the layers draw from.
  const Art art{16, 16, 4, 4, 0, 0, true};
  maker::WriteSheet(d.Path("src/tiles.png"), art);
  const int cells = 40 * 30;
  // substr(9) cuts off the leading "<tileset " so that firstgid can be put in front of the other
  // attributes. An embedded tileset carries its firstgid itself; for an external one it stands in
  // the map, as in Several.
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
  // 5 x 3 tiles take gids 1 to 15. The collection starts at 100, so the two ranges stay well
  // apart.
  Art sheet{16, 16, 5, 3, 2, 1, false, false, true};
  maker::WriteSheet(d.Path("src/sheet.png"), sheet);
  d.WriteText("src/sheet.tsx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                                   maker::SheetTileset(sheet, "sheet", "sheet.png") + "\n");
  const Art loose{16, 16, 1, 1, 0, 0, true, false, false, 7};
  // An image collection has columns="0" and one picture for each tile. The element stays open
  // here: the loop adds the tiles, and the closing tag comes when the map text is put together.
  // Its property "kind" is one of the three the import reports as ignored, with "author" on the
  // map and "solid" on the rocks; "event" is used and so not counted.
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
  // Hidden by its own flag, so it needs no --hide-layer option in the table, and the import
  // reports it as skipped.
  tmx += maker::Layer(2, "ghost", 30, 20, maker::Gids(cells, 1, 15, 0, false, 5), "zlib",
                      " visible=\"0\"");
  // 16 pixels are one whole cell: what rocks and leaves hold at (0, 0) belongs at (1, 0) of the
  // map, and their last column falls beyond its right edge.
  tmx += "<group id=\"3\" name=\"things\" offsetx=\"16\">";
  tmx += maker::Layer(4, "rocks", 30, 20, maker::Gids(cells, 100, 3, 4, true, 6), "zlib", "",
                      "<properties><property name=\"solid\" type=\"bool\" "
                      "value=\"true\"/></properties>");
  tmx += maker::Layer(5, "leaves", 30, 20, maker::Gids(cells, 1, 15, 5, true, 7), "zlib");
  tmx += "</group>\n";
  // Starts with no tile anywhere. Index 2 * 30 + 3 = 63 is cell (3, 2), and 5 * 30 + 7 = 157 is
  // cell (7, 5). The first 1 of each sum is the firstgid, the second number the attribute wanted.
  std::vector<uint32_t> attribute(cells);
  attribute[2 * 30 + 3] = 1 + 1, attribute[5 * 30 + 7] = 1 + 9;
  tmx += maker::Layer(6, "attribute", 30, 20, attribute, "csv");
  // The object's corner at pixel (48, 32) lies in cell (48 / 16, 32 / 16) = (3, 2), which also has
  // attribute 1, so one cell carries both.
  tmx +=
      "<objectgroup id=\"7\" name=\"events\"><object id=\"1\" x=\"48\" y=\"32\" width=\"16\" "
      "height=\"16\"><properties><property name=\"event\" type=\"int\" "
      "value=\"-5\"/></properties></object></objectgroup>\n";
  // Neither object has an "event" property, so these are the "2 objects ignored" of the expected
  // warnings.
  tmx +=
      "<objectgroup id=\"8\" name=\"notes\"><object id=\"2\" x=\"10\" y=\"10\"/><object "
      "id=\"3\" x=\"40\" y=\"40\" width=\"20\" height=\"20\"/></objectgroup>\n";
  // Ignored by the import with a warning, so the table hides it from tmxrasterizer as well;
  // otherwise the two pictures could not be equal.
  tmx += "<imagelayer id=\"9\" name=\"sky\"><image source=\"loose0.png\"/></imagelayer>\n";
  d.WriteText("src/map.tmx", tmx + "</map>\n");
}

// Tiles of 32x32 pixels with thousands of colours, gzip: each tile four cells, colours
// reduced.
void BigTiles(const ToolDir& d) {
  const Art art{32, 32, 3, 3, 0, 0, true, true};
  maker::WriteSheet(d.Path("src/big.png"), art);
  // 20 x 15 tiles of 32 pixels become 40 x 30 cells of 16 pixels.
  const int cells = 20 * 15;
  std::string tmx = maker::MapOpen(20, 15, 32) + "<tileset firstgid=\"1\" " +
                    maker::SheetTileset(art, "big", "big.png").substr(9) + "\n";
  // Three layers have to fit the two tile numbers of a cell, so tiles lying on each other are
  // joined into new ones. That drives the tile numbers above 255, which the case expects to be
  // told.
  tmx += maker::Layer(1, "a", 20, 15, maker::Gids(cells, 1, 9, 0, true, 8), "gzip");
  tmx += maker::Layer(2, "b", 20, 15, maker::Gids(cells, 1, 9, 3, true, 9), "gzip");
  tmx += maker::Layer(3, "c", 20, 15, maker::Gids(cells, 1, 9, 6, false, 10), "gzip");
  d.WriteText("src/map.tmx", tmx + "</map>\n");
}

// An indexed sheet of 4 tiles whose index 12 is transparent (tRNS), as a JSON tileset
// that Tiled wrote: src/pal.tsj.
void IndexedJsonTileset(const ToolDir& d) {
  Palette256 palette{};
  // Entries 0 to 11 get real colours; entry 12 stays zero and serves only as the transparent index
  // set below.
  for (int i = 0; i < 12; i++)
    for (int k = 0; k < 3; k++) palette[3 * i + k] = maker::kColours[i][k];
  Picture sheet = IndexedPicture(64, 16, palette);
  sheet.transparent = 12;
  // Each pixel is a hole where x + 2y divides by 7, else one of the colours 0 to 11. Pixel (0, 0)
  // is a hole; pixel (17, 1) is 1 * 3 + 2 + 0 = colour 5. The term x / 16 * 3 sets the four tiles
  // apart, and y > x % 16 splits each along its diagonal.
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 64; x++)
      sheet.At(x, y) =
          uint8_t((x + 2 * y) % 7 == 0 ? 12 : (x / 16 * 3 + x % 5 + (y > x % 16)) % 12);
  d.Write("src/pal.png", PngBytes(sheet));
  d.WriteText("src/pal.tsx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
                                 maker::SheetTileset(Art{16, 16, 4, 1}, "pal", "pal.png"));
  // Tiled itself writes the JSON, so the import meets the real format and not an imitation of it.
  // The .tsx is only the source for this step.
  const ProgramRun run = d.Tiled("tiled", "--export-tileset json src/pal.tsx src/pal.tsj");
  ASSERT_EQ(run.status, 0) << run.err;
}

// Saved by Tiled as JSON; zstd, a tinted group, and a JSON tileset of an indexed sheet.
void Tinted(const ToolDir& d) {
  // Must come before Tiled opens the map, which names pal.tsj as its second tileset.
  IndexedJsonTileset(d);
  const Art art{16, 16, 4, 2, 0, 0, true};
  maker::WriteSheet(d.Path("src/tiles.png"), art);
  const int cells = 24 * 16;
  // The 4 x 2 sheet takes gids 1 to 8, so the indexed tileset follows at 9 and its four tiles are
  // 9 to 12, the range that "spots" uses.
  std::string tmx = maker::MapOpen(24, 16, 16) + "<tileset firstgid=\"1\" " +
                    maker::SheetTileset(art, "tiles", "tiles.png").substr(9) + "\n" +
                    "<tileset firstgid=\"9\" source=\"pal.tsj\"/>\n";
  tmx += maker::Layer(1, "ground", 24, 16, maker::Gids(cells, 1, 8, 0, true, 11), "zstd");
  // The tint is set on the group, not on the layer, so the import has to pass it down to "cover".
  // It leaves red as it is and scales green by 192 / 255 and blue by 160 / 255.
  tmx += "<group id=\"2\" name=\"tinted\" tintcolor=\"#ffc0a0\">";
  tmx += maker::Layer(3, "cover", 24, 16, maker::Gids(cells, 1, 8, 2, true, 12), "zstd");
  tmx += "</group>";
  tmx += maker::Layer(4, "spots", 24, 16, maker::Gids(cells, 9, 4, 3, true, 14), "zstd");
  d.WriteText("src/map.tmx", tmx + "</map>\n");
}

// A map as Tiled 1.0 wrote one: no tile count or columns, base64 zlib, drawn from the
// bottom right up (left-up), and a layer of XML tiles.
void TiledOne(const ToolDir& d) {
  const Art art{16, 16, 3, 2, 0, 0, true};
  maker::WriteSheet(d.Path("src/old.png"), art);
  // Written out by hand because the tileset must lack tilecount and columns. The import has to
  // work them out from the picture: 48 / 16 by 32 / 16 is 3 x 2, the six gids used below. The
  // table leaves `saved_as` empty here, since a save by Tiled would bring the text up to date.
  std::string tmx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" "
      "orientation=\"orthogonal\" renderorder=\"left-up\" width=\"12\" height=\"9\" "
      "tilewidth=\"16\" tileheight=\"16\" nextobjectid=\"1\">\n <tileset firstgid=\"1\" "
      "name=\"old\" tilewidth=\"16\" tileheight=\"16\">\n  <image source=\"old.png\" "
      "width=\"48\" height=\"32\"/>\n </tileset>\n";
  tmx += maker::Layer(1, "Tile Layer 1", 12, 9, maker::Gids(108, 1, 6, 0, true, 21), "zlib");
  tmx += maker::Layer(2, "Tile Layer 2", 12, 9, maker::Gids(108, 1, 6, 2, true, 22), "xml");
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
  // Why this case cannot be exact: a value of 200 over a ground of 100 shows as 120 + 40 = 160 in
  // Tiled, while the map holds 200 * 0.6 = 120. The table therefore asks for a warning and a PSNR
  // of 15 only.
  tmx += maker::Layer(2, "mist", 24, 16, maker::Gids(cells, 1, 8, 3, false, 13), "csv",
                      " opacity=\"0.6\"");
  d.WriteText("src/map.tmx", tmx + "</map>\n");
}

// The colour of a pixel as 0xRRGGBB, looked up in the palette, so it is for indexed pictures.
// Comparing colours and not indices lets two pictures with differently ordered palettes count as
// equal.
uint32_t Rgb(const Picture& p, int x, int y) {
  const uint8_t* c = &p.palette[3 * p.At(x, y)];
  return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

// Tiled's picture over black, at (x, y).
uint32_t OverBlack(const Picture& p, int x, int y) {
  // Four bytes a pixel, red, green, blue and alpha, so this is for pictures that are not indexed.
  const uint8_t* c = &p.pixels[(size_t(y) * p.width + x) * 4];
  uint32_t rgb = 0;
  // Over black only the pixel's own share is left, colour * alpha / 255, rounded. For example
  // (200, 100, 50) at alpha 128 gives 100, 50, 25, that is 0x643219.
  for (int k = 0; k < 3; k++) rgb = rgb << 8 | uint32_t(std::lround(c[k] * c[3] / 255.0));
  return rgb;
}

class Import : public ::testing::TestWithParam<MapCase> {};

// Two paths start from the same src/map.tmx: Tiled's save, from-tmx and render on one side,
// tmxrasterizer on the other. They must end in the same picture, or in one close enough where
// `min_psnr` says so.
TEST_P(Import, RenderIsTiledsPicture) {
  const MapCase& c = GetParam();
  ToolDir d("import-" + Name(c.what));
  // The makers write into src without creating it, so this has to come before the call of make.
  std::filesystem::create_directories(d.Path("src"));
  d.CopyData("STAND.PAL");
  c.make(d);
  const std::string saved = *c.saved_as ? std::string("src/tiled.") + c.saved_as : "src/map.tmx";
  // Starts as a success, so the check below also passes when Tiled is not run and the file is
  // taken as written.
  ProgramRun run{0, "", ""};
  if (*c.saved_as)
    run = d.Tiled("tiled", std::string("--export-map ") + c.saved_as + " src/map.tmx " + saved);
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tool("from-tmx " + saved + " OUT.MAP");
  ASSERT_EQ(run.status, 0) << run.err;
  // The exact count catches a warning nobody expected; the loop then looks for the text of each
  // expected one, in whatever order they come.
  EXPECT_EQ(Lines(run.err), int(c.warnings.size())) << run.err;
  for (const char* warning : c.warnings)
    EXPECT_NE(run.err.find(warning), std::string::npos) << warning << "\n" << run.err;
  const MapData map = LoadMap(d.Path("OUT.MAP"));
  const TileData tiles = LoadTiles(d.Path("OUT.TIL"));
  EXPECT_EQ(TileGroupName(map.header), "OUT.TIL");
  EXPECT_EQ(std::string(tiles.header.CODE), "Tile Group File!!");
  // The three components joined by OR are 0 only when all are: colour 0 must be black, since it
  // stands for nothing when layer 1 is drawn over layer 0.
  EXPECT_EQ(tiles.header.PaletteData[0][0] | tiles.header.PaletteData[0][1] |
                tiles.header.PaletteData[0][2],
            0);
  // With at most 256 tiles the numbers 0 to 255 suffice, so a higher one would point past the
  // group's end. Larger groups are left to the check command below.
  if (tiles.tiles.size() <= 256) {
    for (const _MAP& cell : map.cells) ASSERT_TRUE(cell.TileNum[0] < 256 && cell.TileNum[1] < 256);
  }
  run = d.Tool("check OUT.MAP");
  EXPECT_EQ(run.status, 0) << run.err;
  if (c.check) c.check(map);

  // Layer 1 over layer 0, its colour 0 and its tile 0 as nothing.
  ASSERT_EQ(d.Tool("render OUT.MAP ours.png --layer both").status, 0);
  // Draws the source as made, not Tiled's saved copy, so something lost in the save would show as
  // well.
  run = d.Tiled("tmxrasterizer", std::string(c.hide) + " src/map.tmx theirs.png");
  ASSERT_EQ(run.status, 0) << run.err;
  // ours.png is read through its palette by Rgb, theirs.png as four-byte pixels by OverBlack.
  const Picture both = ReadPng(d.Path("ours.png")), theirs = ReadPng(d.Path("theirs.png"));
  // Tiled's picture grows by the layers' offsets; the map's cells are its top left.
  ASSERT_GE(theirs.width, both.width);
  ASSERT_GE(theirs.height, both.height);
  double error = 0;
  for (int y = 0; y < both.height; y++) {
    for (int x = 0; x < both.width; x++) {
      const uint32_t ours = Rgb(both, x, y), want = OverBlack(theirs, x, y);
      // Exact cases stop at the first differing pixel and name its place.
      if (c.min_psnr == 0) {
        ASSERT_EQ(ours, want) << x << "," << y;
      }
      for (int k = 0; k < 3; k++) {
        // Dividing by 4 brings 0..255 down to the 0..63 of a 6-bit palette, so smaller differences
        // may vanish: 200 against 190 is 50 - 47 = 3 and adds 9. Both sides become int first
        // because an unsigned difference would wrap below zero.
        const int e = int(ours >> (8 * k) & 0xFF) / 4 - int(want >> (8 * k) & 0xFF) / 4;
        error += e * e;
      }
    }
  }
  // The peak is 63 and the mean runs over three components a pixel. A mean squared error of 1
  // gives about 36 dB, and the 24 dB asked of the 32x32 tiles allows about 16. No error at all
  // would divide by zero, so it counts as 99. Starting with 63.0 keeps the product out of int.
  const double psnr =
      error == 0 ? 99 : 10 * std::log10(63.0 * 63 * 3 * both.width * both.height / error);
  std::printf("%s: %zu tiles, PSNR %.1f dB\n", c.what, tiles.tiles.size(), psnr);
  EXPECT_GE(psnr, c.min_psnr);
}

// Tests are named after the titles, as in Maps/Import.RenderIsTiledsPicture/from_scratch. In the
// second row the hidden layers are those the import turns into cell data or ignores, which render
// does not draw.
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
        MapCase{"Tiled 1.0 file", TiledOne, "", "", 0, {}},
        MapCase{"layer opacity", Translucent, "tmx", "", 15, {"semi-transparency approximated"}}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return Name(info.param.what); });

}  // namespace

namespace {

// A small map of one tileset in the folder `src`, with `map` changing its text.
std::string SmallMap(const ToolDir& d, const std::string& tileset = "") {
  // Makes src and its tiles.png but only returns the map's text, so the caller can change it
  // before writing. A `tileset` passed in takes the place of the embedded one.
  const Art art{16, 16, 4, 4};
  std::filesystem::create_directories(d.Path("src"));
  maker::WriteSheet(d.Path("src/tiles.png"), art);
  const std::string set =
      tileset.empty()
          ? "<tileset firstgid=\"1\" " + maker::SheetTileset(art, "tiles", "tiles.png").substr(9)
          : tileset;
  return maker::MapOpen(40, 30, 16) + set + "\n" +
         maker::Layer(1, "ground", 40, 30, maker::Gids(1200, 1, 16, 0, false, 1), "csv") +
         "</map>\n";
}

// Changes the first match only. The map element stands at the head of the text, so width="40" hits
// the map and leaves the layer as it is. A text not found fails the test, so a case cannot pass
// with an unchanged map. ASSERT_NE is the reason it returns void.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

// One broken input. `change` either edits the text, which the test then writes as src/map.tmx, or
// writes a file of its own under the name in `file`.
struct ImportRefusal {
  const char* what;
  std::function<void(const ToolDir&, std::string& tmx)> change;
  const char* file;    // the map's name in src/
  const char* reason;  // part of the line
};

TEST(ImportRefusals, OneLineAndNothingWritten) {
  const ImportRefusal cases[] = {
      {"isometric",
       [](const ToolDir&, std::string& t) { Replace(t, "\"orthogonal\"", "\"isometric\""); },
       "map.tmx", "isometric orientation, not orthogonal"},
      {"infinite",
       [](const ToolDir&, std::string& t) { Replace(t, "infinite=\"0\"", "infinite=\"1\""); },
       "map.tmx", "infinite"},
      {"24-pixel tiles",
       [](const ToolDir&, std::string& t) { Replace(t, "tilewidth=\"16\"", "tilewidth=\"24\""); },
       "map.tmx", "24x16 pixels"},
      {"151 wide",
       [](const ToolDir&, std::string& t) { Replace(t, "width=\"40\"", "width=\"151\""); },
       "map.tmx", "width of 151 cells, outside 1..150"},
      {"80 tiles of 32",
       [](const ToolDir&, std::string& t) {
         // 80 is within the limit of 150, but each 32-pixel tile covers two cells across, so the
         // limit has to be applied to the 160 cells that result.
         Replace(t, "width=\"40\" height=\"30\" tilewidth=\"16\"",
                 "width=\"80\" height=\"30\" tilewidth=\"32\"");
       },
       "map.tmx", "80 tiles of 32 pixels makes 160 cells"},
      {"tileset outside",
       [](const ToolDir& d, std::string& t) {
         // Tileset and picture both exist one folder up, so only their place can be the ground for
         // refusal.
         std::filesystem::copy_file(d.Path("src/tiles.png"), d.Path("tiles.png"));
         d.WriteText("outside.tsx", maker::SheetTileset(Art{}, "o", "tiles.png"));
         t = SmallMap(d, "<tileset firstgid=\"1\" source=\"../outside.tsx\"/>");
       },
       "map.tmx", "\"../outside.tsx\", which lies outside the map's folder"},
      {"picture outside",
       [](const ToolDir& d, std::string& t) {
         // The very picture that lies in src, but named by its full path: the way it is named is
         // enough for a refusal.
         Replace(t, "source=\"tiles.png\"", "source=\"" + d.Path("src/tiles.png") + "\"");
       },
       "map.tmx", "lies outside the map's folder (give --allow-outside"},
      {"picture through a link out",
       [](const ToolDir& d, std::string& t) {
         // The opposite case: the name stays inside the folder and the file behind it does not.
         // The copy must come before the removal, and the link's target is read from src, so
         // "../tiles.png" is that copy. The map's text needs no change.
         std::filesystem::copy_file(d.Path("src/tiles.png"), d.Path("tiles.png"));
         std::filesystem::remove(d.Path("src/tiles.png"));
         std::filesystem::create_symlink("../tiles.png", d.Path("src/tiles.png"));
         (void)t;
       },
       "map.tmx", "\"tiles.png\", which lies outside"},
      {"our own TMX naming a tileset outside",
       [](const ToolDir& d, std::string&) {
         d.CopyData("SAMPLE.MAP");
         d.CopyData("SAMPLE.TIL");
         d.CopyData("STAND.PAL");
         ASSERT_EQ(d.Tool("to-tmx SAMPLE.MAP tmx").status, 0);
         // Brings the exported files beside the map, overwriting, as copy_file throws on a name
         // already there. With everything in place, the changed tileset path is the only thing to
         // object to.
         for (const auto& f : std::filesystem::directory_iterator(d.Path("tmx")))
           std::filesystem::copy_file(f.path(), d.Path("src/" + f.path().filename().string()),
                                      std::filesystem::copy_options::overwrite_existing);
         std::string ours = d.Text("tmx/SAMPLE.tmx");
         Replace(ours, "source=\"SAMPLE.tsx\"", "source=\"../tmx/SAMPLE.tsx\"");
         d.WriteText("src/ours.tmx", ours);
       },
       "ours.tmx", "lies outside the map's folder"},
      {"JSON not JSON",
       [](const ToolDir& d, std::string&) { d.WriteText("src/map.json", "{\"layers\": [1,"); },
       "map.json", "not JSON"},
      {"JSON staggered",
       [](const ToolDir& d, std::string&) {
         // Small but complete, so that the orientation is what gets refused.
         d.WriteText("src/map.json",
                     "{\"orientation\": \"staggered\", \"width\": 4, \"height\": 4, "
                     "\"tilewidth\": 16, \"tileheight\": 16, \"layers\": []}");
       },
       "map.json", "not orthogonal"},
      {"more than 1000 tiles",
       [](const ToolDir& d, std::string& t) {
         // 1200 tiles, each with its number in black and white along its top row.
         std::vector<uint8_t> rgba(size_t(640) * 480 * 4, 255);
         // Tile n sits at column n % 40, row n / 40, with a black pixel for each set bit; 11 bits
         // reach 2047, enough for 1200. Tile 5 has bits 0 and 2, so pixels 80 and 82 of the top
         // row turn black. All tiles differ with just two colours, so it is the tile limit that is
         // met.
         for (int n = 0; n < 1200; n++)
           for (int bit = 0; bit < 11; bit++)
             if (n >> bit & 1) {
               uint8_t* p = &rgba[(size_t(n / 40 * 16) * 640 + n % 40 * 16 + bit) * 4];
               p[0] = p[1] = p[2] = 0;
             }
         maker::WritePngFile(d.Path("src/many.png"), 640, 480, rgba);
         std::vector<uint32_t> gids(1200);
         // Each cell shows another tile, so all 1200 are in use.
         for (int i = 0; i < 1200; i++) gids[i] = uint32_t(i + 1);
         t = maker::MapOpen(40, 30, 16) +
             "<tileset firstgid=\"1\" name=\"m\" tilewidth=\"16\" tileheight=\"16\" "
             "tilecount=\"1200\" columns=\"40\"><image source=\"many.png\" width=\"640\" "
             "height=\"480\"/></tileset>" +
             maker::Layer(1, "all", 40, 30, gids, "zlib") + "</map>";
       },
       "map.tmx", "needs 1200 distinct 16x16 tiles, more than the 1000"},
  };
  for (const ImportRefusal& c : cases) {
    ToolDir d(std::string("import-refusal"));
    // Runs before `change` because it makes src and tiles.png, which several cases copy, move or
    // write beside.
    std::string tmx = SmallMap(d);
    c.change(d, tmx);
    if (std::string(c.file) == "map.tmx") d.WriteText("src/map.tmx", tmx);
    const ProgramRun run = d.Tool(std::string("from-tmx src/") + c.file + " OUT.MAP");
    EXPECT_EQ(run.status, 1) << c.what << ": " << run.err;
    EXPECT_EQ(Lines(run.err), 1) << c.what << ": " << run.err;
    // rfind from position 0 asks whether the line starts with the file's name as given on the
    // command line.
    EXPECT_EQ(run.err.rfind(std::string("src/") + c.file + ": ", 0), 0u)
        << c.what << ": " << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.what << ": " << run.err;
    EXPECT_FALSE(d.Exists("OUT.MAP")) << c.what;
    EXPECT_FALSE(d.Exists("OUT.TIL")) << c.what;
  }
}

TEST(ImportRefusals, OutsideTheFolderWhenAllowed) {
  ToolDir d("import-allowed");
  std::string tmx = SmallMap(d);
  Replace(tmx, "source=\"tiles.png\"", "source=\"" + d.Path("src/tiles.png") + "\"");
  d.WriteText("src/map.tmx", tmx);
  // Refused first without the option, so the success below is owed to --allow-outside alone.
  EXPECT_EQ(d.Tool("from-tmx src/map.tmx OUT.MAP").status, 1);
  const ProgramRun run = d.Tool("from-tmx src/map.tmx OUT.MAP --allow-outside");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(d.Exists("OUT.MAP") && d.Exists("OUT.TIL"));
}

// The tile group's name and place: STEM.TIL beside the map by default, in upper case and
// cut to a DOS name; --tiles-out and --tilegroup-name.
TEST(ImportNames, TheTileGroupBesideTheMap) {
  ToolDir d("import-names");
  d.WriteText("src/map.tmx", SmallMap(d));
  std::filesystem::create_directories(d.Path("out"));
  // The first row traced: "my forest-map.v2" loses its space, goes to upper case and is cut to
  // eight characters, MYFOREST. With --tiles-out the file keeps its spelling, grass.til, while the
  // map records GRASS.TIL. With --tilegroup-name alone the file takes that name too.
  struct Case {
    const char* args;
    const char* group_file;  // written
    const char* name;        // in the map
  } cases[] = {
      {"'out/my forest-map.v2.map'", "out/MYFOREST.TIL", "MYFOREST.TIL"},
      {"out/tiny.map", "out/TINY.TIL", "TINY.TIL"},
      {"out/x.map --tiles-out out/grass.til", "out/grass.til", "GRASS.TIL"},
      {"out/y.map --tilegroup-name rock.til", "out/ROCK.TIL", "ROCK.TIL"},
      {"out/z.map --tiles-out out/long-name-here.til --tilegroup-name LONG.TIL",
       "out/long-name-here.til", "LONG.TIL"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = d.Tool(std::string("from-tmx src/map.tmx ") + c.args);
    ASSERT_EQ(run.status, 0) << c.args << ": " << run.err;
    EXPECT_TRUE(d.Exists(c.group_file)) << c.args;
    // The map's path is the argument text up to the first ".map". That also drops a closing quote,
    // and the next line drops the opening one, which is there for the shell only.
    const std::string map = std::string(c.args).substr(0, std::string(c.args).find(".map") + 4);
    const std::string path = map[0] == '\'' ? map.substr(1) : map;
    EXPECT_EQ(TileGroupName(LoadMap(d.Path(path)).header), c.name) << c.args;
  }
  // Another group where the new one goes: replaced, and said so.
  d.CopyData("SAMPLE.TIL", "out/TINY.TIL");
  ProgramRun run = d.Tool("from-tmx src/map.tmx out/tiny.map");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("out/TINY.TIL that was there is replaced"), std::string::npos) << run.err;
  // The group now in place is the one just written, so replacing it loses nothing and no warning
  // is due.
  run = d.Tool("from-tmx src/map.tmx out/tiny.map");
  EXPECT_EQ(run.err, "") << "the same group again";
  // A name derived from the map is shortened without a word, but one the user gave is not: the
  // space keeps it from being a DOS name, so the tool asks for one, and writes no map.
  run = d.Tool("from-tmx src/map.tmx out/w.map --tiles-out 'out/long name.til'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("give --tilegroup-name"), std::string::npos) << run.err;
  EXPECT_FALSE(d.Exists("out/w.map"));
  run = d.Tool("from-tmx src/map.tmx out/w.map --tilegroup-name 'a b.til'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("not a DOS name"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// Losses of other kinds, one line each: an animated tile, gids no tileset has, pictures
// that the colour reduction makes the same.
TEST(ImportWarnings, EachKindOfLossOnce) {
  ToolDir d("import-warnings");
  std::filesystem::create_directories(d.Path("src"));
  d.CopyData("STAND.PAL");
  // Tile 0: thousands of colours; tiles 1 and 2 alike but for one pixel a step of 1 apart.
  const Art gradient{16, 16, 1, 1, 0, 0, false, true};
  // Four tiles of 16 x 16 in a row, filled with 255 so that alpha is opaque where only the colours
  // are set.
  std::vector<uint8_t> rgba(size_t(64) * 16 * 4, 255);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 64; x++) {
      uint8_t* p = &rgba[(size_t(y) * 64 + x) * 4];
      // x % 16 makes tiles 1 and 2 the same picture. The largest values are 40 + 15 * 8 = 160 and
      // 15 * 8 = 120, so nothing overflows a byte.
      if (x < 16) maker::TilePixel(gradient, 0, x, y, p);
      else if (x < 48) p[0] = uint8_t(40 + x % 16 * 8), p[1] = uint8_t(y * 8), p[2] = 90;
      else maker::TilePixel(Art{}, 5, x % 16, y, p);
    }
  // x = 37 is 32 + 5, and the byte is red, which goes from 80 to 81. Without this the two tiles
  // would be equal before any colours are reduced, and there would be no merging to report.
  rgba[(size_t(5) * 64 + 37) * 4] += 1;  // tile 2, pixel (5, 5)
  maker::WritePngFile(d.Path("src/w.png"), 64, 16, rgba);
  std::vector<uint32_t> gids(12 * 8);
  // Gids 1 to 4 in turn over 96 cells, so 24 cells show gid 4, the animated tile 3. Cell 7 is one
  // of them and is overwritten next, which leaves the 23 cells of the warning.
  for (size_t i = 0; i < gids.size(); i++) gids[i] = 1 + uint32_t(i % 4);
  gids[7] = 9, gids[8] = 9;  // no such tile
  // The animation of tile 3 starts with tile 0, so a cell showing it must end up with the same
  // tile number as a cell of tile 0, as the last check asks.
  std::string tmx = maker::MapOpen(12, 8, 16) +
                    "<tileset firstgid=\"1\" name=\"w\" tilewidth=\"16\" tileheight=\"16\" "
                    "tilecount=\"4\" columns=\"4\"><image source=\"w.png\" width=\"64\" "
                    "height=\"16\"/><tile id=\"3\"><animation><frame tileid=\"0\" "
                    "duration=\"100\"/><frame tileid=\"3\" duration=\"100\"/></animation></tile>"
                    "</tileset>" +
                    maker::Layer(1, "only", 12, 8, gids, "csv") + "</map>";
  d.WriteText("src/w.tmx", tmx);
  ProgramRun run = d.Tiled("tiled", "--export-map tmx src/w.tmx src/tiled.tmx");
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tool("from-tmx src/tiled.tmx OUT.MAP");
  ASSERT_EQ(run.status, 0) << run.err;
  // Two cells with an unknown gid still make one line, and so do 23 animated ones: the losses are
  // summed by kind, not listed by cell.
  EXPECT_EQ(Lines(run.err), 4) << run.err;
  for (const char* line :
       {"src/tiled.tmx: warning: 23 cells show animated tiles: only the first frame is kept",
        "src/tiled.tmx: warning: 2 tiles of the layers have no picture in their tileset",
        "src/tiled.tmx: warning: colours reduced from ", "src/tiled.tmx: warning: 1 tile merged"})
    EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
  const MapData map = LoadMap(d.Path("OUT.MAP"));
  EXPECT_EQ(map.At(1, 0).TileNum[0], map.At(2, 0).TileNum[0]) << "tiles 1 and 2 merged";
  EXPECT_EQ(map.At(3, 0).TileNum[0], map.At(0, 0).TileNum[0]) << "the first frame";
}

}  // namespace

namespace {

// Our own map through Tiled's JSON: imported (JSON never goes back byte for byte), it
// draws as the original does and keeps its attributes and events.
TEST(ImportOurs, SampleThroughTiledsJson) {
  ToolDir d("import-sample-json");
  for (const char* f : {"SAMPLE.MAP", "SAMPLE.TIL", "STAND.PAL"}) d.CopyData(f);
  ASSERT_EQ(d.Tool("to-tmx SAMPLE.MAP tmx").status, 0);
  ProgramRun run = d.Tiled("tiled", "--export-map json tmx/SAMPLE.tmx tmx/sample.json");
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tool("from-tmx tmx/sample.json BACK.MAP");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(d.Tool("render SAMPLE.MAP a.png --layer both").status, 0);
  ASSERT_EQ(d.Tool("render BACK.MAP b.png --layer both").status, 0);
  const Picture a = ReadPng(d.Path("a.png")), b = ReadPng(d.Path("b.png"));
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  // Compares colours, since the import may order palette and tiles in its own way; for the same
  // reason the cells below are not compared by tile number.
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++) ASSERT_EQ(Rgb(a, x, y), Rgb(b, x, y)) << x << "," << y;
  const MapData original = LoadMap(d.Path("SAMPLE.MAP")), back = LoadMap(d.Path("BACK.MAP"));
  ASSERT_EQ(original.cells.size(), back.cells.size());
  // Attributes and events do not show in the pictures, so they are compared cell by cell.
  for (size_t i = 0; i < back.cells.size(); i++) {
    ASSERT_EQ(int(back.cells[i].Galsu), int(original.cells[i].Galsu)) << i;
    const uint32_t event = back.cells[i].ExecuteEvent, want = original.cells[i].ExecuteEvent;
    ASSERT_EQ(event, want) << i;
  }
}

}  // namespace

namespace {

// A Tiled user's map saved as .map from Tiled (the extension runs the import): the map
// and its tile group are written, and Tiled opens the result again.
TEST(ImportThroughTiled, SavedAsAMapAndOpenedAgain) {
  ToolDir d("import-extension");
  std::filesystem::create_directories(d.Path("src"));
  d.CopyData("STAND.PAL");
  FromScratch(d);
  // Tiled does the whole import here through its "tarnek" format, and the tile group has to appear
  // beside the map as it does with from-tmx.
  ProgramRun run = d.Tiled("tiled", "--export-map tarnek src/map.tmx OUT.MAP");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(d.Exists("OUT.MAP") && d.Exists("OUT.TIL"));
  EXPECT_EQ(d.Tool("check OUT.MAP").status, 0);
  // The way back, .map to JSON, shows that Tiled can also read what it wrote; the width of 40 is
  // that of the map FromScratch made.
  run = d.Tiled("tiled", "--export-map json OUT.MAP again.json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(d.Text("again.json").find("\"width\":40"), std::string::npos);
}

}  // namespace
