// Every map and tile group file of the corpus survives to-tmx and from-tmx through the
// real tool, also with a re-save by the real Tiled 1.8 between them.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/e2e/tool/tool_run.h"
#include "tests/tool_corpus.h"

namespace {

class ToolLossless : public ::testing::TestWithParam<size_t> {};

std::string Stem(const std::string& name) { return name.substr(0, name.find('.')); }

TEST_P(ToolLossless, ThroughTheToolAndATiledResave) {
  const corpus::Case c = corpus::Cases()[GetParam()];
  ToolDir d("lossless-" + std::to_string(GetParam()));
  d.Write(c.map.name, c.map.bytes);
  d.Write(c.tiles.name, c.tiles.bytes);
  d.CopyData("STAND.PAL");
  ProgramRun run = d.Tool("to-tmx " + c.map.name + " tmx");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string tmx = "tmx/" + Stem(c.map.name) + ".tmx",
                    tsx = "tmx/" + Stem(c.tiles.name) + ".tsx";
  run = d.Tool("from-tmx " + tmx + " DIRECT.MAP --tiles-out DIRECT.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(d.Path("DIRECT.MAP")), c.map.bytes);
  EXPECT_EQ(ReadBytes(d.Path("DIRECT.TIL")), c.tiles.bytes);

  run = d.Tiled("tiled", "--export-map tmx " + tmx + " tmx/resaved.tmx");
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tiled("tiled", "--export-tileset tsx " + tsx + " tmx/resaved.tsx");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(d.Text("tmx/resaved.tmx"), d.Text(tmx)) << "Tiled wrote the file anew";
  run = d.Tool("from-tmx tmx/resaved.tmx BACK.MAP --tiles-out BACK.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(d.Path("BACK.MAP")), c.map.bytes);
  EXPECT_EQ(ReadBytes(d.Path("BACK.TIL")), c.tiles.bytes);
  run = d.Tool("from-tmx tmx/resaved.tsx ALONE.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(d.Path("ALONE.TIL")), c.tiles.bytes);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ToolLossless, ::testing::Range(size_t(0), corpus::Cases().size()));

TEST(ToolLossless, TileGroupAloneGivesOnlyItsTileset) {
  ToolDir d("group-alone");
  const corpus::File group = corpus::Tiles("G.TIL", 1000, 17, 99);
  d.Write("G.TIL", group.bytes);
  d.CopyData("STAND.PAL");
  ProgramRun run = d.Tool("to-tmx G.TIL out");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(d.Exists("out/G.tsx") && d.Exists("out/G.png"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.Path("out")), {}), 2);
  run = d.Tiled("tiled", "--export-tileset tsx out/G.tsx out/R.tsx");
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tool("from-tmx out/R.tsx BACK.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(d.Path("BACK.TIL")), group.bytes);
}

// Header bytes that are not text (a tile group name of control and high bytes) come
// through Tiled too: the TMX holds them only as raw bytes.
TEST(ToolLossless, UnprintableTileGroupNameOpensInTiled) {
  ToolDir d("unprintable");
  corpus::File map = corpus::Cases()[0].map;
  std::memcpy(&map.bytes[440], "T\x01\xB0\x7F.TIL", 9);
  d.Write("M.MAP", map.bytes);
  d.Write("G.TIL", corpus::Cases()[0].tiles.bytes);
  d.CopyData("STAND.PAL");
  ProgramRun run = d.Tool("to-tmx M.MAP tmx --tiles G.TIL");
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tiled("tiled", "--export-map tmx tmx/M.tmx tmx/resaved.tmx");
  ASSERT_EQ(run.status, 0) << run.err;
  run = d.Tool("from-tmx tmx/resaved.tmx BACK.MAP");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(d.Path("BACK.MAP")), map.bytes);
}

}  // namespace
