// Files and names a load must refuse without changing anything, and the odd ones it
// takes all the same.
#include <sys/stat.h>

#include <functional>

#include "editor/files.h"
#include "editor/state.h"
#include "editor_fixture.h"
#include "file_builders.h"

namespace {

using namespace editor_test;

// Takes its bytes by value, so a case can alter a copy while kGood stays intact for the others.
Bytes WithU16(Bytes b, size_t at, uint16_t v) {
  PutU16(b, at, v);
  return b;
}

Bytes CutTo(Bytes b, size_t size) {
  b.resize(size);
  return b;
}

// Overwrites the whole 15-byte name field, 440..454, including the NUL that MapBytes put behind
// the name.
Bytes NoNulInTileName() {
  Bytes b = MapBytes(40, 30, "TILES.GRP", 8);
  for (size_t i = 440; i < 455; i++) b[i] = 'A';
  return b;
}

// One name typed into the load dialog. Where loads is false, the load must show a message and
// leave the editor's state as it was.
struct MapCase {
  const char* what;
  std::function<void()> prepare;  // writes the files into the working folder
  const char* typed;
  bool loads;
  friend void PrintTo(const MapCase& c, std::ostream* os) { *os << c.what; }
};

// 40 x 30 cells after a 1256-byte header, 12056 bytes in all; the cuts and altered sizes below
// start from it.
const Bytes kGood = MapBytes(40, 30, "TILES.GRP", 8);

void Put(const char* name, const Bytes& b) { WriteBytes(name, b); }

const MapCase kMapCases[] = {
    {"size 0 x 30", [] { Put("BAD.MAP", WithU16(kGood, 436, 0)); }, "BAD.MAP", false},
    {"size 40 x 0", [] { Put("BAD.MAP", WithU16(kGood, 438, 0)); }, "BAD.MAP", false},
    {"size 151 x 30", [] { Put("BAD.MAP", MapBytes(151, 30, "TILES.GRP", 8)); }, "BAD.MAP", false},
    {"size 40 x 151", [] { Put("BAD.MAP", MapBytes(40, 151, "TILES.GRP", 8)); }, "BAD.MAP", false},
    {"size 65535 x 65535", [] { Put("BAD.MAP", WithU16(WithU16(kGood, 436, 65535), 438, 65535)); },
     "BAD.MAP", false},
    {"header cut short", [] { Put("BAD.MAP", CutTo(kGood, 1255)); }, "BAD.MAP", false},
    {"empty file", [] { Put("BAD.MAP", {}); }, "BAD.MAP", false},
    {"one cell missing", [] { Put("BAD.MAP", CutTo(kGood, kGood.size() - 9)); }, "BAD.MAP", false},
    {"cut in the last cell", [] { Put("BAD.MAP", CutTo(kGood, kGood.size() - 1)); }, "BAD.MAP",
     false},
    {"no NUL in the tile group name", [] { Put("BAD.MAP", NoNulInTileName()); }, "BAD.MAP", false},
    {"tile group missing", [] { Put("BAD.MAP", MapBytes(40, 30, "GONE.GRP", 8)); }, "BAD.MAP",
     false},
    {"tile group of 1001 tiles",
     [] {
       Put("BIG.GRP", TileGroupBytes(1001, 3));
       Put("BAD.MAP", MapBytes(40, 30, "BIG.GRP", 8));
     },
     "BAD.MAP", false},
    {"tile group tiles cut short",
     [] {
       // One byte short of the four tiles the header announces.
       Put("CUT.GRP", CutTo(TileGroupBytes(4, 3), 438 + 256 * 4 - 1));
       Put("BAD.MAP", MapBytes(40, 30, "CUT.GRP", 8));
     },
     "BAD.MAP", false},
    {"tile group header cut short",
     [] {
       // Announces 0 tiles, so the missing last header byte is the only thing wrong.
       Put("CUT.GRP", CutTo(TileGroupBytes(0, 3), 437));
       Put("BAD.MAP", MapBytes(40, 30, "CUT.GRP", 8));
     },
     "BAD.MAP", false},
    {"tile group is a directory",
     [] {
       mkdir("DIR.GRP", 0755);
       Put("BAD.MAP", MapBytes(40, 30, "DIR.GRP", 8));
     },
     "BAD.MAP", false},
    {"missing file", [] {}, "NONE.MAP", false},
    {"a directory", [] { mkdir("DIR.MAP", 0755); }, "DIR.MAP", false},
    {"a FIFO", [] { mkfifo("PIPE.MAP", 0644); }, "PIPE.MAP", false},
    {"/dev/zero", [] {}, "/dev/zero", false},
    {"folder and .. of a file",
     [] {
       // A POSIX lookup of S/.. needs S to exist, although the file lies beside it.
       mkdir("S", 0755);
       Put("G.MAP", kGood);
     },
     "S/../G.MAP", true},
    {"backslash to a file",
     [] {
       mkdir("SUB", 0755);
       Put("SUB/GOOD.MAP", kGood);
     },
     "SUB\\GOOD.MAP", true},
    {"slash to nothing", [] { mkdir("SUB", 0755); }, "SUB/GOOD.MAP", false},
    {".. to nothing", [] {}, "../NONE.MAP", false},
    {"high bytes naming a file", [] { Put("\xB8\xF1.MAP", kGood); }, "\xB8\xF1.MAP", true},
    {"high bytes naming nothing", [] { Put("\xB8\xF1.MAP", kGood); }, "\xB8\xF2.MAP", false},
    {"map of 1 x 1", [] { Put("ONE.MAP", MapBytes(1, 1, "TILES.GRP", 8)); }, "ONE.MAP", true},
    {"bytes after the cells",
     [] {
       Bytes b = kGood;
       b.resize(b.size() + 100, 1);
       Put("LONG.MAP", b);
     },
     "LONG.MAP", true},
    {"group of 0 tiles",
     [] {
       // The cells still name tiles the group lacks, such as 8 in cell (0, 0), and the load must
       // succeed all the same.
       Put("EMPTY.GRP", TileGroupBytes(0, 3));
       Put("E.MAP", MapBytes(40, 30, "EMPTY.GRP", 8));
     },
     "E.MAP", true},
    {"group of 1000 tiles",
     [] {
       // 1000 is the largest count accepted; the case of 1001 above tests the other side of the
       // limit.
       Put("FULL.GRP", TileGroupBytes(1000, 3));
       Put("F.MAP", MapBytes(40, 30, "FULL.GRP", 8));
     },
     "F.MAP", true},
};

class LoadCaseTest : public EditorTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(LoadCaseTest, RefusesWithAMessageOrLoads) {
  const MapCase& c = GetParam();
  StartWithTileGroup("TILES.GRP", 3, 1);
  // Seed 77 fills the whole array with cells unlike those of the files, which use seed 8: layer 0
  // of cell (0, 0) is 77 before a load and 8 after it. A refused load that wrote some cells first
  // would show up too.
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++) Map[x][y] = CellPattern(x, y, 77);
  c.prepare();
  // Constructing a Snapshot copies the state at that moment, so this must come after the map is
  // filled and before Load runs.
  const Snapshot before;
  TypeName(c.typed);
  Load();
  // TypeName queued an Escape after the Enter; only a message box takes it, so an empty queue
  // means a message was shown.
  const bool told = MessageShown();
  const bool unchanged = Snapshot() == before;
  EXPECT_EQ(told, !c.loads) << c.what;
  EXPECT_EQ(unchanged, !c.loads) << c.what;
  if (c.loads) {
    EXPECT_TRUE(SameCell(Map[0][0], CellPattern(0, 0, 8))) << c.what;
    // The first 436 bytes end just before the width, so they are the same in every map built with
    // seed 8, whatever its size or tile group. A new loading case must keep that seed.
    EXPECT_EQ(0, memcmp(&MapHeader, kGood.data(), 436)) << c.what;  // code and colours as stored
  }
}

// Test names may hold only letters, digits and underscores, so the index is used and the
// description is printed through PrintTo.
INSTANTIATE_TEST_SUITE_P(Files, LoadCaseTest, ::testing::ValuesIn(kMapCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct GroupCase {
  const char* what;
  Bytes file;
  bool usable;
  friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.what; }
};

class TileGroupCaseTest : public EditorTest, public ::testing::WithParamInterface<GroupCase> {};

// Tries each file twice: TileGroupUsable only answers and must change nothing even for a good
// group, while ReadTileGroupFile must change the state exactly when it succeeds.
TEST_P(TileGroupCaseTest, UnusableGroupsChangeNothing) {
  const GroupCase& c = GetParam();
  StartWithTileGroup("TILES.GRP", 3, 1);
  WriteBytes("TRY.GRP", c.file);
  const Snapshot before;
  EXPECT_EQ(TileGroupUsable("TRY.GRP"), c.usable) << c.what;
  EXPECT_TRUE(Snapshot() == before) << c.what;
  strcpy(MapHeader.TileFileName, "TRY.GRP");
  // Writing the name has already changed MapHeader, so the read needs a new snapshot to be
  // compared with.
  const Snapshot named;
  EXPECT_EQ(ReadTileGroupFile(), c.usable) << c.what;
  EXPECT_EQ(Snapshot() == named, !c.usable) << c.what;
}

// The last case builds four tiles, announces three and keeps 9 bytes of the fourth: 438 + 768 + 9
// = 1215 bytes, which is still usable.
INSTANTIATE_TEST_SUITE_P(
    Files, TileGroupCaseTest,
    ::testing::Values(GroupCase{"1001 tiles", TileGroupBytes(1001, 2), false},
                      GroupCase{"announces 2000, holds 3", TileGroupBytes(3, 2, 2000), false},
                      GroupCase{"tiles cut short", CutTo(TileGroupBytes(5, 2), 438 + 256 * 5 - 7),
                                false},
                      GroupCase{"header cut short", CutTo(TileGroupBytes(0, 2), 100), false},
                      GroupCase{"empty file", Bytes{}, false},
                      GroupCase{"0 tiles", TileGroupBytes(0, 2), true},
                      GroupCase{"1000 tiles", TileGroupBytes(1000, 2), true},
                      GroupCase{"bytes after the tiles",
                                CutTo(TileGroupBytes(4, 2, 3), 438 + 256 * 3 + 9), true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

using TileGroupNameTest = EditorTest;

// A plain open of a FIFO for reading waits for a writer, and none comes here; /dev/zero never
// reaches an end. The check must refuse both without hanging.
TEST_F(TileGroupNameTest, MissingAndOddNamesAreNotUsable) {
  mkdir("DIR.GRP", 0755);
  mkfifo("PIPE.GRP", 0644);
  for (const char* name : {"NONE.GRP", "DIR.GRP", "PIPE.GRP", "/dev/zero", ""})
    EXPECT_FALSE(TileGroupUsable(name)) << name;
}

}  // namespace
