// F5 in the editor (the script's `host play`): the map written to AUTOSAVE.MAP and walked
// from the middle of the view in the same machine, then the editor as it was: its screen,
// palette, view and undo history.
#include <gtest/gtest.h>

#include <string>

#include "play/play.h"
#include "tests/e2e/editor/session.h"
#include "tests/e2e/play/play_run.h"

namespace {

// Cells of a map file, after its header.
Bytes CellsOf(const Bytes& file) {
  return file.size() > 1256 ? Bytes(file.begin() + 1256, file.end()) : Bytes();
}

int CellsDiffering(const Bytes& a, const Bytes& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); i += 9)
    n += !std::equal(a.begin() + i, a.begin() + i + 9, b.begin() + i);
  return n;
}

// F5 between two shots, before.raw and after.raw, 250 frames apart; then the editor exits.
void AskToPlay(Session& s) {
  s.Line("wait 5")
      .Line("shot before.raw")
      .Line("host play")
      .Line("wait 250")
      .Line("shot after.raw");
  s.Exit();
}

struct F5 {
  PlayDir d{"f5"};
  Session s{"f5"};
  TestMap map = MakeTestMap(60, 45);
  Bytes file;
  F5() {
    map.At(21, 11).Galsu = 1;  // the view's middle after the scrolls: the walk starts beside it
    file = MapFileOf(map, "T.TIL");
    for (const char* name : {"F5.MAP", "ROOM.MAP"}) {
      d.Write(name, file);
      s.Write(name, file);
    }
    s.Write("T.TIL", TestTileGroup());
  }
};

TEST(EditorPlay, WalksFromTheMiddleOfTheViewAndComesBackAsItWas) {
  F5 f;
  Session& s = f.s;
  s.Line("wait 5").Click("left", 251, 397).Click("left", 216, 407);  // the view one cell on
  s.Click("left", 40, 40).Line("wait 2");                            // a step to undo
  s.Click("left", 300, 345).Line("type PAINTED.MAP\\r").Line("wait 2").Line("shot before.raw");
  s.Line("host play").Line("wait 250").Line("shot play.raw");
  s.Line("scan E0").Line("scan 4B").Line("wait 1").Line("scan E0").Line("scan CB").Line("wait 10");
  s.Line("shot step.raw").Line("host undo").Line("host play");  // the player's, not the editor's
  s.Line("scan 01").Line("wait 1").Line("scan 81").Line("wait 200").Line("shot after.raw");
  s.Click("left", 300, 345).Line("type AFTER.MAP\\r").Line("wait 2");
  s.Line("host undo").Line("wait 2");
  s.Click("left", 300, 345).Line("type UNDONE.MAP\\r").Line("wait 2");
  s.Exit();
  ASSERT_EQ(s.Run("TARNEK_CLASSIC=0", "F5.MAP"), 0) << s.err;

  // The editor's map as it is (the cell painted before F5 included), as the session saved it.
  const Bytes painted_file = s.File("PAINTED.MAP");
  ASSERT_FALSE(painted_file.empty());
  EXPECT_EQ(CellsDiffering(CellsOf(painted_file), CellsOf(f.file)), 1);
  TestMap painted = f.map;
  painted.cells.assign(reinterpret_cast<const _MAP*>(painted_file.data() + 1256),
                       reinterpret_cast<const _MAP*>(painted_file.data() + painted_file.size()));
  f.d.Write("PAINTED.MAP", painted_file);
  // The walker on the cell nearest the middle (21, 11): (21, 10), the first at distance 1;
  // then a step left.
  const Shot play = s.ReadShot("play.raw"), step = s.ReadShot("step.raw");
  ASSERT_EQ(play.pixels.size(), size_t(kScreen));
  EXPECT_EQ(
      FirstDifferentRow(play.pixels,
                        ExpectedScreen(f.d, "PAINTED.MAP", painted, 21, 10, PLAY_WALKER), 0, kH),
      -1);
  EXPECT_EQ(
      FirstDifferentRow(step.pixels,
                        ExpectedScreen(f.d, "PAINTED.MAP", painted, 20, 10, PLAY_WALKER), 0, kH),
      -1);

  const Shot before = s.ReadShot("before.raw"), after = s.ReadShot("after.raw");
  ASSERT_EQ(before.pixels.size(), size_t(kScreen));
  EXPECT_EQ(FirstDifferentRow(after.pixels, before.pixels, 0, kH), -1) << "the editor's screen";
  EXPECT_EQ(after.dac, before.dac) << "the editor's palette";
  EXPECT_EQ(CellsOf(s.File("AFTER.MAP")), CellsOf(painted_file)) << "the map as it was";
  // Autosave is off headless: the file F5 wrote stays, with the map it walked.
  EXPECT_EQ(CellsOf(s.File("AUTOSAVE.MAP")), CellsOf(painted_file)) << "F5's autosave file";
  EXPECT_EQ(CellsOf(s.File("UNDONE.MAP")), CellsOf(f.file)) << "the undo history";
}

TEST(EditorPlay, AMapOfWallsIsNotWalked) {
  F5 f;
  TestMap walls = MakeTestMap(40, 30);
  for (_MAP& c : walls.cells) c.Galsu = 1;
  f.s.Write("WALLS.MAP", MapFileOf(walls, "T.TIL"));
  Session& s = f.s;
  AskToPlay(s);
  ASSERT_EQ(s.Run("TARNEK_CLASSIC=0", "WALLS.MAP"), 0) << s.err;
  EXPECT_EQ(s.ReadShot("after.raw").pixels, s.ReadShot("before.raw").pixels);
  EXPECT_NE(s.err.find("every cell of the map is a wall"), std::string::npos) << s.err;
}

TEST(EditorPlay, ClassicEditorHasNoF5) {
  F5 f;
  Session& s = f.s;
  AskToPlay(s);
  ASSERT_EQ(s.Run("TARNEK_CLASSIC=1", "F5.MAP"), 0) << s.err;
  EXPECT_EQ(s.ReadShot("after.raw").pixels, s.ReadShot("before.raw").pixels);
  EXPECT_TRUE(s.File("AUTOSAVE.MAP").empty());
}

}  // namespace
