// Names: case twins picked in one order for every program, names inside a map that stay
// in its folder, and the data-file lookup.
#include <limits.h>

#include "hostfs_fixture.h"
#include "platform/hostfs/datafiles.h"
#include "platform/hostfs/names.h"

namespace {

using namespace hostfs_test;

TEST(NameStaysInside, AbsoluteAndClimbingNamesLeave) {
  const struct {
    const char* name;
    bool inside;
  } cases[] = {
      {"SAMPLE.TIL", true}, {"SUB\\A.TIL", true}, {"SUB/../A.TIL", true},    {"./A.TIL", true},
      {"../A.TIL", false},  {"..\\A.TIL", false}, {"SUB\\..\\..\\A", false}, {"/etc/passwd", false},
      {"\\A.TIL", false},   {"C:A.TIL", false},   {"c:\\A.TIL", false},      {"..", false},
      {"A..B.TIL", true},   {"...", true},
  };
  for (const auto& c : cases) EXPECT_EQ(NameStaysInside(c.name), c.inside) << c.name;
}

// The exact name first, then the others in byte order, in a folder given as it is: the
// order the editor's load and the tool both go through.
TEST_F(HostFsTest, CaseTwinsInOneOrderInAGivenFolder) {
  std::filesystem::create_directory("Maps");
  for (const char* name : {"Maps/sample.til", "Maps/SAMPLE.TIL", "Maps/Sample.til"})
    WriteBytes(name, {'x'});
  std::filesystem::create_directory("Maps/SAMPLE.til");  // a folder is no twin
  char path[PATH_MAX];
  const char* order[] = {"Maps/SAMPLE.TIL", "Maps/Sample.til", "Maps/sample.til"};
  for (int pick = 0; pick < 3; pick++) {
    ASSERT_TRUE(HostMatchIn("Maps", "SAMPLE.TIL", pick, path, sizeof path)) << pick;
    EXPECT_STREQ(path, order[pick]);
  }
  EXPECT_FALSE(HostMatchIn("Maps", "SAMPLE.TIL", 3, path, sizeof path));
  ASSERT_TRUE(HostMatchIn("Maps", "sample.TIL", 0, path, sizeof path));
  EXPECT_STREQ(path, "Maps/SAMPLE.TIL") << "no exact name: byte order";
  // The folder is taken as written, never matched ignoring case.
  EXPECT_FALSE(HostMatchIn("maps", "SAMPLE.TIL", 0, path, sizeof path));
}

TEST_F(HostFsTest, DataFilesComeAsASetFromTheFirstFolderHoldingAny) {
  std::filesystem::create_directory("maps");
  EXPECT_EQ(DataFolder("maps", {"NOSUCH.PAL"}), "maps/") << "none anywhere: the first folder";
  WriteBytes("maps/stand.pal", Bytes(768));
  EXPECT_EQ(DataFolder("maps", {"STAND.PAL", "HFONT.FNT"}), "maps/");
  WriteBytes("HFONT.FNT", Bytes(10));
  EXPECT_EQ(DataFolder(nullptr, {"STAND.PAL", "HFONT.FNT"}), "");
}

}  // namespace
