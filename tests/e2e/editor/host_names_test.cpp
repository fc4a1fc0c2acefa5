// Names from outside as the editor takes them: messages show their bytes printable,
// a map's tile group name may not leave the map's folder unless a setting allows it, and
// a tile group given on the command line is stored in upper case.
#include <gtest/gtest.h>

#include <filesystem>

#include "session.h"

namespace fs = std::filesystem;

namespace {

void SaveAs(Session& s, const char* name) {
  s.Click("left", 300, 345).Line(std::string("type ") + name + "\\r").Line("wait 2");
}

// True when text has no byte a terminal would act on but the line ends.
bool Printable(const std::string& text) {
  for (const unsigned char c : text)
    if ((c < 0x20 && c != '\n') || c >= 0x7F) return false;
  return true;
}

TEST(HostNames, MessagesShowOutsideBytesAsHex) {
  struct Case {
    const char* args;  // as the shell reads them: $(printf) makes the raw bytes
    const char* shown;
  } cases[] = {
      {"\"$(printf -- '-\\033[31mX')\"", "unknown option -\\x1B[31mX"},
      {"A.MAP \"$(printf 'B\\007C.MAP')\"", "more than one map: B\\x07C.MAP"},
      {"-C \"$(printf 'no\\nwhere')\"", "cannot work in no\\x0Awhere"},
      {"\"$(printf 'NO\\033SUCH.MAP')\"", "cannot use NO\\x1BSUCH.MAP: no such map file"},
  };
  for (const Case& c : cases) {
    Session s("names-printable");
    s.Exit();
    EXPECT_NE(s.Run("", c.args), 0) << c.args;
    EXPECT_NE(s.err.find(c.shown), std::string::npos) << c.args << ": " << s.err;
    EXPECT_TRUE(Printable(s.err)) << c.args << ": " << s.err;
  }
  // The autosave's message names the working folder.
  Session s("names-autosave");
  const std::string folder = "w\033]0;title\007ork";
  fs::create_directories(s.dir + "/" + folder);
  s.Write(folder + "/SAMPLE.TIL", DataFile("SAMPLE.TIL"));
  s.StartWith().Click("left", 94, 350).Click("left", 24, 24).Exit();
  ASSERT_EQ(
      s.Run("TARNEK_CLASSIC=0 TARNEK_AUTOSAVE=600", "-C \"$(printf 'w\\033]0;title\\007ork')\""), 0)
      << s.err;
  EXPECT_NE(s.err.find("w\\x1B]0;title\\x07ork/AUTOSAVE.MAP"), std::string::npos) << s.err;
  EXPECT_TRUE(Printable(s.err)) << s.err;
}

// A map in maps/ whose header names a tile group outside maps/: refused at the start with
// the reason (the same with the load dialog), unless TARNEK_OUTSIDE_NAMES=1.
TEST(HostNames, TileGroupNamesStayInTheMapsFolder) {
  for (const char* name : {"../UP.TIL", "..\\UP.TIL", "SUB\\..\\..\\UP", "/UP.TIL"}) {
    Session s("names-outside");
    fs::create_directories(s.dir + "/maps/SUB");
    s.Write("UP.TIL", DataFile("SAMPLE.TIL"));
    s.Write("UP", DataFile("SAMPLE.TIL"));
    s.Write("maps/M.MAP", NewMap(40, 30, name).bytes);
    s.Exit();
    EXPECT_EQ(s.Run("TARNEK_CLASSIC=0", "maps/M.MAP"), 1) << name << ": " << s.err;
    EXPECT_NE(s.err.find("M.MAP: its tile group name leaves its folder"), std::string::npos)
        << name << ": " << s.err;
    if (name[0] != '/') {
      EXPECT_EQ(s.Run("TARNEK_CLASSIC=0 TARNEK_OUTSIDE_NAMES=1", "maps/M.MAP"), 0)
          << name << ": " << s.err;
    }
  }
  // Through the load dialog: the tile group error, the reason on stderr, the map as it was.
  Session s("names-outside-load");
  s.Write("M.MAP", NewMap(45, 30, "../UP.TIL").bytes);
  s.StartWith();
  s.Click("left", 300, 365).Line("type M.MAP\\r").Line("wait 2").Line("type \\r").Line("wait 2");
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run("TARNEK_CLASSIC=0"), 0) << s.err;
  EXPECT_EQ(s.File("OUT.MAP"), NewMap(40, 30).bytes);
  EXPECT_NE(s.err.find("leaves the working folder"), std::string::npos) << s.err;
}

TEST(HostNames, TileGroupOfTheCommandLineStoredInUpperCase) {
  for (const char* args : {"M.MAP --tiles sample.til", "--tiles sample.til"}) {
    Session s("names-upper");
    s.Write("M.MAP", NewMap(40, 30, "OTHER.TIL").bytes);
    s.Line("wait 3");
    SaveAs(s, "OUT.MAP");
    s.Exit();
    ASSERT_EQ(s.Run("", args), 0) << args << ": " << s.err;
    EXPECT_EQ(s.File("OUT.MAP"), NewMap(40, 30, "SAMPLE.TIL").bytes) << args;
  }
}

}  // namespace
