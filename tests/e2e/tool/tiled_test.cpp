// Tiled meets our files: the extension reads and writes them headless, tmxrasterizer
// draws our TMX as render does, and the editor shows what render draws.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "tests/e2e/editor/session.h"
#include "tests/e2e/tool/tool_run.h"
#include "tool/encoding.h"
#include "tool/mapdata.h"
#include "tool/png_io.h"

namespace {

// The gids of a layer of Tiled's JSON export, whatever its encoding.
std::vector<uint32_t> JsonLayer(const nlohmann::json& map, const std::string& name) {
  for (const auto& layer : map["layers"]) {
    if (layer["name"] != name) continue;
    if (!layer.contains("encoding") || layer["encoding"] == "csv")
      return layer["data"].get<std::vector<uint32_t>>();
    Bytes raw = FromBase64("json", name, layer["data"].get<std::string>());
    const size_t cells = size_t(map["width"].get<int>()) * map["height"].get<int>();
    if (layer.value("compression", "") != "") raw = Inflate("json", name, raw, cells * 4);
    std::vector<uint32_t> gids(cells);
    std::memcpy(gids.data(), raw.data(), cells * 4);
    return gids;
  }
  ADD_FAILURE() << "no layer " << name;
  return {};
}

TEST(TiledExtension, OpensOurMapAndGivesItsCells) {
  ToolDir d("json");
  for (const char* f : {"SAMPLE.MAP", "SAMPLE.TIL", "STAND.PAL"}) d.CopyData(f);
  const ProgramRun run = d.Tiled("tiled", "--export-map json SAMPLE.MAP out.json");
  ASSERT_EQ(run.status, 0) << run.err;
  const nlohmann::json json = nlohmann::json::parse(d.Text("out.json"));
  const MapData map = LoadMap(d.Path("SAMPLE.MAP"));
  ASSERT_EQ(json["width"], 60);
  ASSERT_EQ(json["height"], 40);
  const auto l0 = JsonLayer(json, "layer0"), l1 = JsonLayer(json, "layer1"),
             attr = JsonLayer(json, "attribute");
  ASSERT_EQ(l0.size(), 2400u);
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 60; x++) {
      const _MAP& cell = map.At(x, y);
      ASSERT_EQ(l0[y * 60 + x], 257u + cell.TileNum[0]) << x << "," << y;
      ASSERT_EQ(l1[y * 60 + x], cell.TileNum[1] ? 257u + cell.TileNum[1] : 0u) << x << "," << y;
      ASSERT_EQ(attr[y * 60 + x], cell.Galsu ? 1u + cell.Galsu : 0u) << x << "," << y;
    }
}

TEST(TiledExtension, SavesATmxAsAMapTheEditorLoads) {
  ToolDir d("save");
  for (const char* f : {"SAMPLE.MAP", "SAMPLE.TIL", "STAND.PAL"}) d.CopyData(f);
  ASSERT_EQ(d.Tool("to-tmx SAMPLE.MAP tmx").status, 0);
  ProgramRun run = d.Tiled("tiled", "--export-map tarnek tmx/SAMPLE.tmx OUT.MAP");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(d.Path("OUT.MAP")), ReadBytes(d.Path("SAMPLE.MAP")));
  run = d.Tool("check OUT.MAP");
  EXPECT_EQ(run.status, 0) << run.err;
  // And a tile group through the tileset format.
  run = d.Tiled("tiled", "--export-tileset tarnek-tiles tmx/SAMPLE.tsx OUT.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(d.Path("OUT.TIL")), ReadBytes(d.Path("SAMPLE.TIL")));
}

TEST(TiledExtension, RefusalReachesTiledAndWritesNothing) {
  ToolDir d("refusal");
  d.CopyData("SAMPLE.TIL");
  d.CopyData("STAND.PAL");
  std::string csv;
  for (int i = 0; i < 302; i++) csv += i ? ",0" : "0";
  d.WriteText(
      "big.tmx",
      "<map version=\"1.8\" orientation=\"orthogonal\" width=\"151\" height=\"2\" tilewidth=\"16\" "
      "tileheight=\"16\" infinite=\"0\"><layer id=\"1\" name=\"a\" width=\"151\" "
      "height=\"2\"><data "
      "encoding=\"csv\">" +
          csv + "</data></layer></map>");
  const ProgramRun run = d.Tiled("tiled", "--export-map tarnek big.tmx OUT.MAP");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("outside 1..150"), std::string::npos) << run.err;
  EXPECT_FALSE(d.Exists("OUT.MAP"));
}

// The RGB of an indexed picture's pixel.
uint32_t Rgb(const Picture& p, int x, int y) {
  const uint8_t* c = &p.palette[3 * p.At(x, y)];
  return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
}

// The RGB of an RGBA pixel composited over black.
uint32_t OverBlack(const uint8_t* p) {
  uint32_t rgb = 0;
  for (int k = 0; k < 3; k++) rgb = rgb << 8 | uint32_t((p[k] * p[3] + 127) / 255);
  return rgb;
}

// An opened map's tilesets lie beside it in NAME-tiles/: Tiled's exports of it point
// there, never into a temporary folder, and render after Tiled is gone.
TEST(TiledExtension, ExportOfAnOpenedMapIsSelfContained) {
  ToolDir d("selfcontained");
  for (const char* f : {"SAMPLE.MAP", "SAMPLE.TIL", "STAND.PAL"}) d.CopyData(f);
  std::filesystem::create_directories(d.Path("export"));
  ProgramRun run = d.Tiled("tiled", "--export-map tmx SAMPLE.MAP export/S.tmx");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(d.TemporaryFolders(), 0);
  for (const char* f : {"SAMPLE.tsx", "SAMPLE.png", "tarnek-attribute.tsx", "tarnek-attribute.png"})
    EXPECT_TRUE(d.Exists(std::string("SAMPLE-tiles/") + f)) << f;
  EXPECT_FALSE(d.Exists("SAMPLE-tiles/SAMPLE.tmx")) << "the TMX read is not kept";
  const std::string tmx = d.Text("export/S.tmx");
  EXPECT_NE(tmx.find("source=\"../SAMPLE-tiles/SAMPLE.tsx\""), std::string::npos) << tmx;
  run = d.Tiled("tmxrasterizer", "--hide-layer attribute --hide-layer events export/S.tmx s.png");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(d.Tool("render SAMPLE.MAP ours.png --layer both").status, 0);
  const Picture ours = ReadPng(d.Path("ours.png")), theirs = ReadPng(d.Path("s.png"));
  ASSERT_EQ(theirs.width, ours.width);
  ASSERT_EQ(theirs.height, ours.height);
  for (int y = 0; y < ours.height; y++)
    for (int x = 0; x < ours.width; x++)
      ASSERT_EQ(OverBlack(&theirs.pixels[(size_t(y) * theirs.width + x) * 4]), Rgb(ours, x, y))
          << x << "," << y;
  // A tile group opened alone: its sheet beside it too.
  run = d.Tiled("tiled", "--export-tileset tsx SAMPLE.TIL export/G.tsx");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(d.Text("export/G.tsx").find("source=\"../SAMPLE-tiles/SAMPLE.png\""),
            std::string::npos);
  EXPECT_EQ(d.TemporaryFolders(), 0);
}

// Tiled user's art: 8 tiles of 16x16 in a 64x32 sheet, the last four with transparent
// corners; and a TSX for it.
void WriteArt(const ToolDir& d) {
  std::vector<uint8_t> rgba(64 * 32 * 4);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 64; x++) {
      const int t = x / 16 + 4 * (y / 16), cx = x % 16, cy = y % 16;
      uint8_t* p = &rgba[(size_t(y) * 64 + x) * 4];
      p[0] = uint8_t(30 * t + cx), p[1] = uint8_t(200 - 20 * t + cy), p[2] = uint8_t(8 * (cx ^ cy));
      p[3] = t >= 4 && (cx < 5 || cy < 5) ? 0 : 255;
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 64;
  image.height = 32;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_TRUE(
      png_image_write_to_file(&image, d.Path("art.png").c_str(), 0, rgba.data(), 0, nullptr));
  d.WriteText("art.tsx",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset version=\"1.8\" "
              "tiledversion=\"1.8.2\" name=\"art\" tilewidth=\"16\" tileheight=\"16\" "
              "tilecount=\"8\" columns=\"4\">\n <image source=\"art.png\" width=\"64\" "
              "height=\"32\"/>\n</tileset>\n");
}

Bytes GzipOrZstd(const ToolDir& d, const Bytes& raw, const char* program) {
  d.Write("raw.bin", raw);
  const ProgramRun run =
      RunProgram(d.dir, "", "sh -c '" + std::string(program) + " -c raw.bin >packed.bin'");
  EXPECT_EQ(run.status, 0) << program << ": " << run.err;
  return ReadBytes(d.Path("packed.bin"));
}

// The data element of a layer of these gids in one of Tiled's layer formats.
std::string LayerData(const ToolDir& d, const std::vector<uint32_t>& gids,
                      const std::string& format) {
  if (format == "csv") {
    std::string csv;
    for (size_t i = 0; i < gids.size(); i++) csv += (i ? "," : "") + std::to_string(gids[i]);
    return "<data encoding=\"csv\">" + csv + "</data>";
  }
  Bytes raw(gids.size() * 4);
  std::memcpy(raw.data(), gids.data(), raw.size());
  Bytes packed = raw;
  if (format == "zlib") packed = ZlibCompress(raw);
  if (format == "gzip") packed = GzipOrZstd(d, raw, "gzip -n");
  if (format == "zstd") packed = GzipOrZstd(d, raw, "zstd -q");
  const std::string compression = format == "base64" ? "" : " compression=\"" + format + "\"";
  return "<data encoding=\"base64\"" + compression + ">" + Base64(packed) + "</data>";
}

// A 12 x 9 map made in Tiled: one tileset at firstgid 1, three tile layers, objects.
void WriteForeignMap(const ToolDir& d, const std::string& name, const std::string& format) {
  const int w = 12, h = 9;
  std::vector<uint32_t> ground, top, extra;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      ground.push_back(1 + (3 * x + y) % 4);
      top.push_back(x == y ? 5 + x % 3 : 0);
      extra.push_back(x == 3 ? 8 : 0);
    }
  std::string tmx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" tiledversion=\"1.8.2\" "
      "orientation=\"orthogonal\" renderorder=\"right-down\" width=\"12\" height=\"9\" "
      "tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"5\" nextobjectid=\"3\">\n"
      " <tileset firstgid=\"1\" source=\"art.tsx\"/>\n";
  int id = 1;
  for (const auto& [layer, gids] : {std::pair{"Ground", ground}, {"Top", top}, {"Extra", extra}})
    tmx += " <layer id=\"" + std::to_string(id++) + "\" name=\"" + layer +
           "\" width=\"12\" height=\"9\">" + LayerData(d, gids, format) + "</layer>\n";
  tmx +=
      " <objectgroup id=\"4\" name=\"Things\"><object id=\"1\" x=\"16\" y=\"16\" "
      "width=\"16\" height=\"16\"/><object id=\"2\" x=\"40\" y=\"8\"/></objectgroup>\n"
      "</map>\n";
  d.WriteText(name, tmx);
}

// A map made in Tiled saved as .map: the map and a tile group made from its tileset,
// what was left out said on stderr, and Tiled opens the result again.
TEST(TiledExtension, SavesAMapMadeInTiledWithItsTileGroup) {
  ToolDir d("foreign");
  d.CopyData("STAND.PAL");
  WriteArt(d);
  WriteForeignMap(d, "world.tmx", "zlib");
  ProgramRun run = d.Tiled("tiled", "--export-map tarnek world.tmx WORLD.MAP");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("WORLD.MAP: warning:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("2 objects ignored"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("tarnek-tiled"), std::string::npos) << run.err;
  EXPECT_EQ(d.TemporaryFolders(), 0);
  ASSERT_TRUE(d.Exists("WORLD.TIL"));
  run = d.Tool("check WORLD.MAP");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("the editor loads it (12x9 cells)"), std::string::npos) << run.out;
  const MapData map = LoadMap(d.Path("WORLD.MAP"));
  EXPECT_EQ(TileGroupName(map.header), "WORLD.TIL");
  run = d.Tiled("tiled", "--export-map tmx WORLD.MAP again.tmx");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(d.Text("again.tmx").find("WORLD-tiles/WORLD.tsx"), std::string::npos);
  EXPECT_EQ(d.TemporaryFolders(), 0);
}

// As a new user: a map made in Tiled from art of their own, saved as .map from Tiled,
// loaded and painted in the editor, saved there, and opened in Tiled again.
TEST(TiledExtension, MapFromTiledPaintedInTheEditorOpensInTiledAgain) {
  ToolDir d("new-user");
  d.CopyData("STAND.PAL");
  WriteArt(d);
  WriteForeignMap(d, "world.tmx", "csv");
  ProgramRun run = d.Tiled("tiled", "--export-map tarnek world.tmx WORLD.MAP");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(MapImage{ReadBytes(d.Path("WORLD.MAP"))}.Tile(5, 0, 0), 2) << "the paint changes it";
  Session s("new-user");
  for (const char* f : {"WORLD.MAP", "WORLD.TIL"})
    std::filesystem::copy_file(d.Path(f), s.dir + "/" + f);
  s.StartWith("WORLD.TIL").Click("left", 300, 365).Line("type WORLD.MAP\\r").Line("wait 2");
  s.Click("left", 6 + 16 * 2 + 8, 342 + 8);  // tile 2 on the tile page
  s.Click("left", 5 * 16 + 8, 8);            // onto cell (5, 0)
  s.Click("left", 300, 345).Line("type WORLD.MAP\\r").Line("wait 2");
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  MapImage painted{s.File("WORLD.MAP")};
  ASSERT_EQ(painted.bytes.size(), 1256u + 9 * 12 * 9);
  EXPECT_EQ(painted.Tile(5, 0, 0), 2);
  d.Write("WORLD.MAP", painted.bytes);
  run = d.Tiled("tiled", "--export-map json WORLD.MAP again.json");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto layer0 = JsonLayer(nlohmann::json::parse(d.Text("again.json")), "layer0");
  ASSERT_EQ(layer0.size(), 12u * 9);
  EXPECT_EQ(layer0[5], 257u + 2);
  EXPECT_EQ(d.TemporaryFolders(), 0);
}

// Tiled writes layers in CSV and base64 (none, zlib, gzip, zstd); a save takes each.
TEST(TiledExtension, SavesLayersInEveryCompression) {
  ToolDir d("compression");
  d.CopyData("STAND.PAL");
  WriteArt(d);
  const bool zstd = std::system("command -v zstd >/dev/null 2>&1") == 0;
  Bytes first;
  for (const char* format : {"csv", "base64", "zlib", "gzip", "zstd"}) {
    if (std::string(format) == "zstd" && !zstd) continue;
    WriteForeignMap(d, "w.tmx", format);
    std::filesystem::remove(d.Path("W.MAP"));
    const ProgramRun run = d.Tiled("tiled", "--export-map tarnek w.tmx W.MAP");
    EXPECT_EQ(d.TemporaryFolders(), 0) << format;
    ASSERT_EQ(run.status, 0) << format << ": " << run.err;
    if (first.empty()) first = ReadBytes(d.Path("W.MAP"));
    EXPECT_EQ(ReadBytes(d.Path("W.MAP")), first) << format;
  }
}

// A map whose tile group is missing cannot be opened; Tiled is told in its own terms.
TEST(TiledExtension, RefusalsNameTheUsersFileInTiledsTerms) {
  ToolDir d("terms");
  d.CopyData("SAMPLE.MAP");
  d.CopyData("STAND.PAL");
  const ProgramRun run = d.Tiled("tiled", "--export-map tmx SAMPLE.MAP out.tmx");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("SAMPLE.MAP: its tile group SAMPLE.TIL is not beside it: put that tile "
                         "group file in the map's folder"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("--"), std::string::npos) << run.err;
  EXPECT_FALSE(d.Exists("out.tmx"));
  EXPECT_EQ(d.TemporaryFolders(), 0);
}

TEST(Pictures, TmxRasterizerDrawsOurTmxAsRenderDoes) {
  ToolDir d("raster");
  for (const char* f : {"SAMPLE.MAP", "SAMPLE.TIL", "STAND.PAL"}) d.CopyData(f);
  ASSERT_EQ(d.Tool("to-tmx SAMPLE.MAP tmx").status, 0);
  ProgramRun run = d.Tool("render SAMPLE.MAP ours.png --layer both");
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tiled("tmxrasterizer",
                "--hide-layer attribute --hide-layer events tmx/SAMPLE.tmx theirs.png");
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture ours = ReadPng(d.Path("ours.png")), theirs = ReadPng(d.Path("theirs.png"));
  ASSERT_TRUE(ours.indexed);
  ASSERT_FALSE(theirs.indexed);
  ASSERT_EQ(ours.width, 960);
  ASSERT_EQ(theirs.width, ours.width);
  ASSERT_EQ(theirs.height, ours.height);
  for (int y = 0; y < ours.height; y++)
    for (int x = 0; x < ours.width; x++) {
      const uint8_t* t = &theirs.pixels[(size_t(y) * theirs.width + x) * 4];
      ASSERT_TRUE(t[3] == 0 || t[3] == 255) << x << "," << y;
      ASSERT_EQ(OverBlack(t), Rgb(ours, x, y)) << x << "," << y;
      // Colour 0 is the key colour: where ours shows it, no layer covers the pixel.
      ASSERT_EQ(t[3] == 0, ours.At(x, y) == 0) << x << "," << y;
    }
  // The group's sheet marks index 0 alone transparent, and the map's background is
  // colour 0 (Tiled's window shows it where no layer covers a pixel).
  const Picture sheet = ReadPng(d.Path("tmx/SAMPLE.png"));
  EXPECT_EQ(sheet.alpha[0], 0);
  for (int i = 1; i < 256; i++) ASSERT_EQ(sheet.alpha[i], 255) << i;
  EXPECT_NE(d.Text("tmx/SAMPLE.tmx").find("backgroundcolor=\"#000000\""), std::string::npos);
}

TEST(Pictures, RenderOfAViewIsTheEditorsWorkArea) {
  Session s("render-view");
  s.StartWith().Click("left", 300, 365).Line("type SAMPLE.MAP\\r").Line("wait 2");
  s.Click("right", 255, 405).Click("right", 220, 415);             // view from cell (10, 10)
  s.Click("left", 320, 419).Line("wait 1").Line("shot view.raw");  // grid off
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  const ProgramRun run = RunProgram(
      s.dir, "",
      std::string("'") + TARNEK_TOOL + "' render SAMPLE.MAP view.png --view 10,10,40,20");
  ASSERT_EQ(run.status, 0) << run.err;
  const Picture view = ReadPng(s.dir + "/view.png");
  const Shot shot = s.ReadShot("view.raw");
  ASSERT_EQ(view.width, 640);
  ASSERT_EQ(view.height, 320);
  for (int y = 0; y < 320; y++)
    for (int x = 0; x < 640; x++) ASSERT_EQ(view.At(x, y), shot.At(x, y)) << x << "," << y;
  // The picture's colours are the ones the display shows, in 8 bits.
  for (int i = 0; i < 768; i++) ASSERT_EQ(view.palette[i] >> 2, shot.dac[i]) << i;
}

}  // namespace
