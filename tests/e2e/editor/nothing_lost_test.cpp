// Nothing lost, headless (where the settings turn it on): AUTOSAVE.MAP on the exit
// button with unsaved changes, removed by a clean exit, an earlier session's kept as
// AUTOSAVE.BAK; NAME.BAK with the old bytes on a save over a file. Off by default.
#include <gtest/gtest.h>

#include <filesystem>

#include "session.h"

namespace {

void SaveAs(Session& s, const char* name) {
  s.Click("left", 300, 345).Line(std::string("type ") + name + "\\r").Line("wait 2");
}

MapImage PaintedNew() {
  MapImage m = NewMap(40, 30);
  m.SetTile(1, 1, 0, 5);
  return m;
}

struct EndCase {
  const char* name;
  const char* settings;
  bool earlier;     // an AUTOSAVE.MAP of an earlier session is there
  bool save_first;  // the work is saved before the exit
  bool autosave;    // AUTOSAVE.MAP afterwards holds the work
};

TEST(NothingLost, AutosaveOnTheExitButton) {
  const Bytes earlier = NewMap(45, 30).bytes;
  const EndCase cases[] = {
      {"unsaved", "TARNEK_AUTOSAVE=600", false, false, true},
      {"saved", "TARNEK_AUTOSAVE=600", false, true, false},
      {"earlier-kept", "TARNEK_AUTOSAVE=600", true, false, true},
      {"earlier-left-alone", "TARNEK_AUTOSAVE=600", true, true, false},
      {"off-by-default", "", false, false, false},
      {"off-by-zero", "TARNEK_AUTOSAVE=0", false, false, false},
      {"classic", "TARNEK_CLASSIC=1 TARNEK_AUTOSAVE=600", false, false, false},
  };
  for (const EndCase& c : cases) {
    Session s(std::string("end-") + c.name);
    if (c.earlier) s.Write("AUTOSAVE.MAP", earlier);
    s.StartWith().Click("left", 94, 350).Click("left", 24, 24);
    if (c.save_first) SaveAs(s, "WORK.MAP");
    s.Exit();
    const std::string settings = std::string(c.settings).find("CLASSIC") == std::string::npos
                                     ? std::string("TARNEK_CLASSIC=0 ") + c.settings
                                     : c.settings;
    ASSERT_EQ(s.Run(settings), 0) << c.name << ": " << s.err;
    if (c.autosave) {
      EXPECT_EQ(s.File("AUTOSAVE.MAP"), PaintedNew().bytes) << c.name;
      EXPECT_NE(s.err.find("unsaved changes kept in " + s.dir + "/AUTOSAVE.MAP"), std::string::npos)
          << c.name << ": " << s.err;
    } else if (c.earlier) {
      EXPECT_EQ(s.File("AUTOSAVE.MAP"), earlier) << c.name << ": not this session's to remove";
    } else {
      EXPECT_FALSE(std::filesystem::exists(s.dir + "/AUTOSAVE.MAP")) << c.name;
    }
    if (c.earlier && c.autosave) {
      EXPECT_EQ(s.File("AUTOSAVE.BAK"), earlier) << c.name;
    }
    if (c.earlier) {
      EXPECT_NE(s.err.find("earlier session"), std::string::npos) << c.name << ": " << s.err;
    }
  }
}

// Loading another map drops the unsaved changes from the map in use (as the original
// does): they go to AUTOSAVE.MAP first, which a clean exit then leaves.
TEST(NothingLost, ALoadKeepsTheUnsavedChangesItReplaces) {
  Session s("before-load");
  s.StartWith().Click("left", 94, 350).Click("left", 24, 24);
  s.Click("left", 300, 365).Line("type SAMPLE.MAP\\r").Line("wait 2");
  s.Exit();
  ASSERT_EQ(s.Run("TARNEK_CLASSIC=0 TARNEK_AUTOSAVE=600"), 0) << s.err;
  EXPECT_EQ(s.File("AUTOSAVE.MAP"), PaintedNew().bytes);
  EXPECT_NE(s.err.find("before the load kept in"), std::string::npos) << s.err;
}

TEST(NothingLost, ASaveOverAFileKeepsTheOldOneAsBak) {
  struct Case {
    const char* settings;
    bool backup;
  } cases[] = {{"TARNEK_BACKUP=1", true}, {"", false}, {"TARNEK_CLASSIC=1 TARNEK_BACKUP=1", false}};
  for (const Case& c : cases) {
    Session s("backup");
    const Bytes old = {'o', 'l', 'd'};
    s.Write("level.map", old);
    std::filesystem::create_directories(s.dir + "/real");
    s.Write("real/LINKED.MAP", old);
    std::filesystem::create_symlink("real/LINKED.MAP", s.dir + "/LINKED.MAP");
    s.StartWith().Click("left", 94, 350).Click("left", 24, 24);
    SaveAs(s, "LEVEL.MAP");
    SaveAs(s, "LINKED.MAP");
    SaveAs(s, "NEW.MAP");
    s.Exit();
    const std::string settings = std::string(c.settings).find("CLASSIC") == std::string::npos
                                     ? std::string("TARNEK_CLASSIC=0 ") + c.settings
                                     : c.settings;
    ASSERT_EQ(s.Run(settings), 0) << c.settings << ": " << s.err;
    EXPECT_EQ(s.File("level.map"), PaintedNew().bytes);
    EXPECT_EQ(s.File("real/LINKED.MAP"), PaintedNew().bytes);
    EXPECT_EQ(s.File("level.bak"), c.backup ? old : Bytes()) << c.settings;
    EXPECT_EQ(s.File("real/LINKED.BAK"), c.backup ? old : Bytes())
        << c.settings << ": beside the link's file";
    EXPECT_FALSE(std::filesystem::exists(s.dir + "/LINKED.BAK"));
    EXPECT_FALSE(std::filesystem::exists(s.dir + "/NEW.BAK")) << "nothing to keep for a new file";
  }
}

}  // namespace
