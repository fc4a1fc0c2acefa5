// The start-up prompt reads the tile group as it checks it, so a file that changes after
// the prompt cannot end the program; and of several files whose names differ only in
// case it takes the exact name when usable, else the first usable one in byte order
// (loading a map likewise).
#include <filesystem>

#include "editor/files.h"
#include "editor/state.h"
#include "editor/textentry.h"
#include "editor_fixture.h"
#include "file_builders.h"

namespace {

using namespace editor_test;

// The seed a tile group of TileGroupBytes was made with: its first colour byte.
int SeedInUse() { return TileHeader.PaletteData[0][0]; }

void TypeKeys(const std::string& text) {
  for (char c : text) FeedConsoleKey(uint8_t(c));
}

using TileGroupPromptTest = EditorTest;

TEST_F(TileGroupPromptTest, TakesTheGroupItChecked) {
  WriteBytes("R.TIL", TileGroupBytes(5, 9));
  TypeKeys("R.TIL\r");
  GetTileGroupFile();
  WriteBytes("R.TIL", Bytes(200, 0xEE));  // damaged once the prompt is done
  EXPECT_STREQ(MapHeader.TileFileName, "R.TIL");
  EXPECT_EQ(TileHeader.MaxTile, 5);
  EXPECT_EQ(SeedInUse(), 9);
  EXPECT_EQ(Palette[0], 9);
  const Bytes file = TileGroupBytes(5, 9);
  EXPECT_EQ(TileImage[4][1 * 16 + 0], file[438 + 256 * 4 + 0 * 16 + 1]);  // column 0, row 1
}

struct CaseNames {
  const char* what;
  std::vector<std::pair<const char*, int>> files;  // name, seed (0: a damaged file)
  const char* typed;
  int taken;  // seed of the group taken
  friend void PrintTo(const CaseNames& c, std::ostream* os) { *os << c.what; }
};

class CaseNamesTest : public EditorTest, public ::testing::WithParamInterface<CaseNames> {
 protected:
  // The files of the case, as tile groups or as maps (the extension's letters in the
  // same case).
  void Prepare(bool maps) {
    for (const auto& [name, seed] : GetParam().files) {
      std::string file = name;
      if (maps) file = MapName(file);
      if (seed == 0) WriteBytes(file, Bytes(100, 0xEE));
      else if (!maps) WriteBytes(file, TileGroupBytes(3, uint8_t(seed)));
      else WriteBytes(file, MapBytes(40, 30, "FALLBACK.GRP", uint8_t(seed)));
    }
  }
  static std::string MapName(std::string name) {
    const size_t dot = name.rfind('.');
    for (size_t i = dot + 1, k = 0; i < name.size(); i++, k++) {
      const bool upper = name[i] >= 'A' && name[i] <= 'Z';
      name[i] = char("map"[k] - (upper ? 32 : 0));
    }
    return name;
  }
};

TEST_P(CaseNamesTest, PromptTakesTheExactNameThenTheFirstUsable) {
  const CaseNames& c = GetParam();
  Prepare(false);
  WriteBytes("FALLBACK.GRP", TileGroupBytes(3, 99));
  TypeKeys(std::string(c.typed) + "\r" + "FALLBACK.GRP\r");  // asked again: the fallback
  GetTileGroupFile();
  EXPECT_EQ(SeedInUse(), c.taken) << c.what;
}

TEST_P(CaseNamesTest, LoadTakesTheExactNameThenTheFirstUsable) {
  const CaseNames& c = GetParam();
  StartWithTileGroup("FALLBACK.GRP", 3, 99);
  Prepare(true);
  TypeName(MapName(c.typed));
  Load();
  EXPECT_FALSE(MessageShown()) << c.what;
  EXPECT_TRUE(SameCell(Map[1][2], CellPattern(1, 2, uint8_t(c.taken)))) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CaseNamesTest,
    ::testing::Values(
        CaseNames{"first in byte order damaged", {{"A.til", 0}, {"a.til", 5}}, "A.TIL", 5},
        CaseNames{"exact name usable", {{"a.til", 5}, {"A.TIL", 4}, {"A.til", 6}}, "A.TIL", 4},
        CaseNames{"exact name damaged", {{"A.TIL", 0}, {"a.til", 5}}, "A.TIL", 5},
        CaseNames{"two usable, none exact", {{"b.til", 7}, {"B.til", 6}}, "B.TIL", 6},
        CaseNames{"only the third usable",
                  {{"Q.Til", 0}, {"Q.til", 0}, {"q.TIL", 8}, {"q.til", 0}},
                  "Q.TIL",
                  8}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
