// A tile group made from art: tiles-from-png on an indexed and on a true-colour sheet,
// and the new group painting in the editor.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <functional>

#include "tests/e2e/editor/session.h"
#include "tests/e2e/tool/tool_run.h"
#include "tool/mapdata.h"
#include "tool/png_io.h"

namespace {

// A true-colour RGBA sheet of 10 x rows cells: smooth gradients with thousands of
// colours, black squares and transparent corners.
void WriteRgbaSheet(const std::string& path, int rows) {
  std::vector<uint8_t> rgba(size_t(160) * 16 * rows * 4);
  for (int y = 0; y < 16 * rows; y++)
    for (int x = 0; x < 160; x++) {
      uint8_t* p = &rgba[(size_t(y) * 160 + x) * 4];
      const int cx = x % 16, cy = y % 16;
      p[0] = uint8_t(x * 255 / 159);
      p[1] = uint8_t(y * 255 / (16 * rows - 1));
      p[2] = uint8_t((cx * 16 + cy) ^ (x / 16 * 40));
      p[3] = 255;
      if (cx < 2 && cy < 2) p[0] = p[1] = p[2] = 0;  // black
      if (cx > 13 && cy > 13) p[3] = 0;              // transparent
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 160;
  image.height = png_uint_32(16 * rows);
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
      << image.message;
}

// An indexed PNG of the size whose pixel (x, y) is index(x, y), with RGBA palette entries.
template <typename F>
void WriteIndexedPng(const std::string& path, int w, int h, const std::vector<uint32_t>& rgba,
                     F index) {
  std::vector<uint8_t> pixels(size_t(w) * h), colours(rgba.size() * 4);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) pixels[size_t(y) * w + x] = uint8_t(index(x, y));
  for (size_t i = 0; i < rgba.size(); i++)
    for (int k = 0; k < 4; k++) colours[4 * i + k] = uint8_t(rgba[i] >> (24 - 8 * k));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA_COLORMAP;
  image.colormap_entries = png_uint_32(rgba.size());
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, colours.data()))
      << image.message;
}

template <typename F>
void WriteRgbaPng(const std::string& path, int w, int h, F colour) {
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      for (int k = 0; k < 4; k++)
        rgba[(size_t(y) * w + x) * 4 + k] = uint8_t(colour(x, y) >> (24 - 8 * k));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
      << image.message;
}

uint32_t ColourOf(const TileData& g, int t, int i) {
  const uint8_t* c = g.header.PaletteData[g.tiles[t][i]];
  return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

// What real art gives: each sheet, the tiles and colours it makes, its warning.
TEST(TileSheets, RealArtTable) {
  ToolDir d("art");
  const uint32_t green = 0x47704CFFu;  // (71, 112, 76), opaque
  // Indexed, index 0 transparent green: indices kept, colour 0 black.
  WriteIndexedPng(d.Path("trns0.png"), 32, 16, {0x47704C00u, 0xFF0000FFu, 0x00FF00FFu},
                  [](int x, int) { return x % 3; });
  // Indexed, index 2 transparent: taken by colours, index 2 becomes colour 0.
  WriteIndexedPng(d.Path("trns2.png"), 32, 16, {0x000000FFu, 0xFF0000FFu, 0x0000FF00u},
                  [](int x, int) { return x % 3; });
  // Indexed, index 0 opaque green: taken by colours, green is not colour 0.
  WriteIndexedPng(d.Path("green0.png"), 16, 16, {green, 0xFF0000FFu},
                  [](int x, int) { return x % 2; });
  // RGBA, partly transparent: alpha 100 transparent, alpha 200 over black.
  WriteRgbaPng(d.Path("semi.png"), 16, 16,
               [](int x, int) { return x < 8 ? 0xC8643264u : 0xC86432C8u; });
  // 32x32 tiles, one colour a quadrant.
  WriteRgbaPng(d.Path("big.png"), 64, 32, [](int x, int y) {
    return uint32_t(0x10 + 0x20 * (x / 16) + 0x80 * (y / 16)) << 24 | 0xFF;
  });
  // Not a multiple of 16: 40x20.
  WriteRgbaPng(d.Path("odd.png"), 40, 20, [](int, int) { return 0x808080FFu; });
  WriteRgbaPng(d.Path("one.png"), 1, 1, [](int, int) { return 0xFFFFFFFFu; });

  struct Row {
    const char* args;
    int status, tiles;
    const char* warning;  // part of stderr, "" for none
    std::function<void(const TileData&)> check;
  } rows[] = {
      {"trns0.png T.TIL", 0, 2, "",
       [](const TileData& g) {
         EXPECT_EQ(g.tiles[1][0], 1) << "index 16 % 3";
         EXPECT_EQ(g.tiles[0][2], 2);
         EXPECT_EQ(ColourOf(g, 0, 0), 0u) << "colour 0 black";
         EXPECT_EQ(ColourOf(g, 0, 1), 0xFF0000u);
       }},
      {"trns2.png T.TIL", 0, 2, "index 2 is not opaque",
       [](const TileData& g) {
         EXPECT_EQ(g.tiles[0][2], 0) << "transparent is colour 0";
         EXPECT_EQ(g.tiles[0][0], 0) << "black is colour 0";
         EXPECT_EQ(ColourOf(g, 0, 1), 0xFF0000u);
       }},
      {"green0.png T.TIL", 0, 1, "index 0 is neither black nor transparent",
       [](const TileData& g) {
         EXPECT_NE(g.tiles[0][0], 0);
         EXPECT_EQ(ColourOf(g, 0, 0), 0x47704Cu);
         EXPECT_EQ(ColourOf(g, 0, 1), 0xFF0000u);
         EXPECT_EQ(g.header.PaletteData[0][1], 0) << "colour 0 black";
       }},
      {"semi.png T.TIL", 0, 1, "256 pixels are partly transparent",
       [](const TileData& g) {
         EXPECT_EQ(g.tiles[0][0], 0);
         // (200, 100, 50) at alpha 200 over black.
         EXPECT_EQ(ColourOf(g, 0, 8), uint32_t(157 << 16 | 78 << 8 | 39));
       }},
      {"big.png T.TIL --tile-size 32x32", 0, 8, "",
       [](const TileData& g) {
         // Reading order: each 32x32 tile's quadrants, then the next tile.
         const uint32_t red[8] = {0x10, 0x30, 0x90, 0xB0, 0x50, 0x70, 0xD0, 0xF0};
         for (int t = 0; t < 8; t++) EXPECT_EQ(ColourOf(g, t, 0), red[t] << 16) << t;
       }},
      {"big.png T.TIL --tile-size 32x16", 0, 8, "", nullptr},
      {"odd.png T.TIL", 0, 2, "8 pixels at the right and 4 at the bottom", nullptr},
      {"one.png T.TIL", 1, 0, "one.png: a sheet of 1x1 pixels holds no whole 16x16 tile", nullptr},
      {"big.png T.TIL --margin 20", 1, 0, "holds no whole", nullptr},
      {"big.png T.TIL --tile-size 64x64", 1, 0, "holds no whole 64x64 tile", nullptr},
      {"big.png T.TIL --count 3 --tile-size 32x32", 1, 0, "fewer than the 3", nullptr},
      {"big.png T.TIL --tile-size 24x24", 2, 0, "multiples of 16", nullptr},
      {"big.png T.TIL --margin 99999999999", 2, 0, "--margin", nullptr},
      {"big.png T.TIL --spacing -1", 2, 0, "--spacing", nullptr},
      {"big.png T.TIL --count 0", 2, 0, "--count", nullptr},
  };
  for (const Row& row : rows) {
    std::filesystem::remove(d.Path("T.TIL"));
    const ProgramRun run = d.Tool(std::string("tiles-from-png ") + row.args);
    EXPECT_EQ(run.status, row.status) << row.args << ": " << run.err;
    if (*row.warning)
      EXPECT_NE(run.err.find(row.warning), std::string::npos) << row.args << ": " << run.err;
    else EXPECT_EQ(run.err, "") << row.args;
    if (row.status != 0) {
      EXPECT_EQ(Lines(run.err), 1) << row.args << ": " << run.err;
      EXPECT_FALSE(d.Exists("T.TIL")) << row.args;
      continue;
    }
    if (*row.warning) {
      EXPECT_EQ(Lines(run.err), 1) << row.args << ": " << run.err;
    }
    const TileData g = LoadTiles(d.Path("T.TIL"));
    EXPECT_EQ(g.tiles.size(), size_t(row.tiles)) << row.args;
    EXPECT_EQ(g.header.PaletteData[0][0] | g.header.PaletteData[0][1] | g.header.PaletteData[0][2],
              0)
        << row.args;
    if (row.check && g.tiles.size() == size_t(row.tiles)) {
      SCOPED_TRACE(row.args);
      row.check(g);
    }
  }
}

// A sheet of 8 columns is a TSX of 8 columns again, in to-tmx and in Tiled, and the group
// comes back from it byte for byte.
TEST(TileSheets, TsxKeepsTheSheetsColumns) {
  ToolDir d("columns");
  d.CopyData("STAND.PAL");
  WriteRgbaPng(d.Path("art.png"), 128, 32, [](int x, int y) {
    return uint32_t(x / 16 * 30) << 24 | uint32_t(y / 16 * 100) << 16 | 0xFF;
  });
  ProgramRun run = d.Tool("tiles-from-png art.png ART.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(d.Tool("to-tmx ART.TIL out").status, 0);
  EXPECT_NE(d.Text("out/ART.tsx").find("columns=\"8\""), std::string::npos)
      << d.Text("out/ART.tsx");
  const Picture sheet = ReadPng(d.Path("out/ART.png"));
  EXPECT_EQ(sheet.width, 128);
  EXPECT_EQ(sheet.height, 32);
  ASSERT_EQ(d.Tool("from-tmx out/ART.tsx BACK.TIL").status, 0);
  EXPECT_EQ(ReadBytes(d.Path("BACK.TIL")), ReadBytes(d.Path("ART.TIL")));
  run = d.Tiled("tiled", "--export-tileset tsx ART.TIL opened.tsx");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(d.Text("opened.tsx").find("columns=\"8\""), std::string::npos);
  EXPECT_EQ(d.Tool("check ART.TIL").status, 0);
}

TEST(TileSheets, IndexedSheetKeepsEveryIndex) {
  ToolDir d("indexed");
  // A group whose 132 x 2 tiles use every tile colour at every pixel position.
  TileData group;
  group.header.MaxTile = 264;
  group.tiles.resize(264);
  for (int t = 0; t < 264; t++)
    for (int i = 0; i < 256; i++) group.tiles[t][i] = uint8_t((t + i) % 132);
  for (int i = 3; i < 396; i++) group.header.PaletteData[i / 3][i % 3] = uint8_t(255 - i % 256);
  d.Write("G.TIL", TileBytes(group));
  d.CopyData("STAND.PAL");
  ProgramRun run = d.Tool("tiles-to-png G.TIL g.png");
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tool("tiles-from-png g.png BACK.TIL --count 264");
  ASSERT_EQ(run.status, 0) << run.err;
  const TileData back = LoadTiles(d.Path("BACK.TIL"));
  ASSERT_EQ(back.tiles.size(), 264u);
  for (int t = 0; t < 264; t++) ASSERT_EQ(back.tiles[t], group.tiles[t]) << t;
  EXPECT_EQ(std::memcmp(back.header.PaletteData, group.header.PaletteData, 396), 0);
  // Without --count every whole cell of the 27 rows is a tile.
  ASSERT_EQ(d.Tool("tiles-from-png g.png ALL.TIL").status, 0);
  EXPECT_EQ(LoadTiles(d.Path("ALL.TIL")).tiles.size(), 270u);
}

TEST(TileSheets, TrueColourGroupIsDeterministicAndPaintsInTheEditor) {
  Session s("from-art");
  WriteRgbaSheet(s.dir + "/art.png", 12);
  const std::string tool = std::string("'") + TARNEK_TOOL + "' ";
  ProgramRun run = RunProgram(s.dir, "", tool + "tiles-from-png art.png ART.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "") << "no progress lines when stderr is not a terminal";
  run = RunProgram(s.dir, "", tool + "tiles-from-png art.png AGAIN.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(s.File("ART.TIL"), s.File("AGAIN.TIL"));
  const TileData art = LoadTiles(s.dir + "/ART.TIL");
  ASSERT_EQ(art.tiles.size(), 120u);
  EXPECT_EQ(
      art.header.PaletteData[0][0] | art.header.PaletteData[0][1] | art.header.PaletteData[0][2],
      0);
  EXPECT_EQ(art.tiles[17][0], 0) << "black is colour 0";
  EXPECT_EQ(art.tiles[17][15 * 16 + 15], 0) << "transparent is colour 0";

  // Start on the new group, paint tile 13 at cell (2, 1), save and look.
  s.StartWith("ART.TIL");
  s.Click("left", 6 + 16 * 3 + 8, 342 + 16 * 1 + 8);
  s.Click("left", 2 * 16 + 8, 16 + 8)
      .Click("left", 320, 419)
      .Line("wait 1")
      .Line("shot painted.raw");
  s.Click("left", 300, 345).Line("type ART.MAP\\r").Line("wait 2");
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  MapImage saved{s.File("ART.MAP")};
  ASSERT_EQ(saved.bytes.size(), 12056u);
  EXPECT_EQ(saved.Tile(2, 1, 0), 13);
  const Shot shot = s.ReadShot("painted.raw");
  for (int i = 0; i < 256; i++) ASSERT_EQ(shot.At(32 + i % 16, 16 + i / 16), art.tiles[13][i]) << i;
  for (int i = 0; i < 396; i++)
    ASSERT_EQ(shot.dac[i], art.header.PaletteData[i / 3][i % 3] >> 2) << i;
  run = RunProgram(s.dir, "", tool + "check ART.MAP");
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
