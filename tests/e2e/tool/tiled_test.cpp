// Tiled meets our files: the extension reads and writes them headless, tmxrasterizer
// draws our TMX as render does, and the editor shows what render draws.
#include <gtest/gtest.h>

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
