// The command line: a map to start with, --tiles instead of the prompt, -C and a map in
// another folder as the working folder, --help without a display, mistakes refused; and
// the data files found beside the binary when the working folder has none of them.
#include <gtest/gtest.h>

#include <filesystem>

#include "session.h"

namespace {

namespace fs = std::filesystem;

void SaveAs(Session& s, const char* name) {
  s.Click("left", 300, 345).Line(std::string("type ") + name + "\\r").Line("wait 2");
}

TEST(CommandLine, HelpNeedsNoDisplay) {
  Session s("help");
  // No TARNEK_VIDEO, no DISPLAY: the usage comes before any window would.
  const ProgramRun run = RunProgram(s.dir, "-u TARNEK_VIDEO -u TARNEK_SCRIPT",
                                    std::string("'") + TARNEK_BINARY + "' --help");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("usage: tarnek [MAP] [--tiles NAME] [-C DIR]"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(CommandLine, MistakesAreRefused) {
  struct Case {
    const char* args;
    int status;
    const char* message;
  } cases[] = {
      {"--bogus", 2, "unknown option --bogus"},
      {"A.MAP B.MAP", 2, "more than one map"},
      {"--tiles", 2, "missing a name after --tiles"},
      {"-C nowhere", 2, "cannot work in nowhere"},
      {"NOPE.MAP", 1, "NOPE.MAP: no such map file"},
      {"SAMPLE.TIL", 1, "SAMPLE.TIL: not a map file"},
      {"--tiles STAND.PAL", 1, "STAND.PAL: not a usable tile group"},
  };
  for (const Case& c : cases) {
    Session s("cmdline-bad");
    s.Exit();
    EXPECT_EQ(s.Run("", c.args), c.status) << c.args;
    EXPECT_NE(s.err.find(c.message), std::string::npos) << c.args << ": " << s.err;
  }
}

// A map with a painted cell, its tile group named in it.
MapImage Painted() {
  MapImage m = NewMap(45, 33);
  m.SetTile(3, 4, 0, 9);
  m.SetTile(44, 32, 1, 17);
  return m;
}

TEST(CommandLine, StartsWithTheMapLoaded) {
  Session s("cmdline-map");
  s.Write("LEVEL.MAP", Painted().bytes);
  s.Line("wait 3");  // no prompt: the editing screen at once
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run("", "level.map"), 0) << s.err;
  EXPECT_EQ(s.File("OUT.MAP"), Painted().bytes);
}

TEST(CommandLine, TilesInsteadOfThePrompt) {
  Session s("cmdline-tiles");
  s.Write("OTHER.TIL", DataFile("SAMPLE.TIL"));
  s.Line("wait 3");
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run("", "--tiles other.til"), 0) << s.err;
  EXPECT_EQ(s.File("OUT.MAP"), NewMap(40, 30, "OTHER.TIL").bytes);
}

// -C DIR and a map in another folder both work there: the map's tile group, the saved
// file. The data files are in neither: they come from beside the binary.
TEST(CommandLine, TheWorkingFolder) {
  for (const char* args : {"-C maps LEVEL.MAP", "maps/LEVEL.MAP", "-C maps/.. maps/LEVEL.MAP"}) {
    Session s("cmdline-folder");
    fs::create_directories(s.dir + "/maps");
    s.Write("maps/LEVEL.MAP", Painted().bytes);
    fs::rename(s.dir + "/SAMPLE.TIL", s.dir + "/maps/SAMPLE.TIL");
    for (const char* f : {"STAND.PAL", "HFONT.FNT", "EFONT.FNT"}) s.Remove(f);
    s.Line("wait 3");
    SaveAs(s, "OUT.MAP");
    s.Exit();
    ASSERT_EQ(s.Run("TARNEK_CLASSIC=0", args), 0) << args << ": " << s.err;
    EXPECT_EQ(s.File("maps/OUT.MAP"), Painted().bytes) << args;
  }
}

}  // namespace
