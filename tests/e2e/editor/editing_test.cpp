// Editing through the mouse: the tools with both buttons, drags, shared borders, size
// and scroll, layers, grid and attribute markers; checked in the saved map file.
#include <gtest/gtest.h>

#include <filesystem>

#include "session.h"

namespace {

// Screen centre of work-area cell (i, j), and of the tile page square of tile n (page 0).
std::string CellAt(int i, int j) {
  return std::to_string(16 * i + 8) + " " + std::to_string(16 * j + 8);
}
void PickTile(Session& s, const char* button, int n) {
  s.Click(button, 6 + 16 * (n % 10) + 8, 342 + 16 * (n / 10) + 8);
}
void NextTool(Session& s) { s.Click("left", 40, 450); }
void Drag(Session& s, const char* button, int i1, int j1, int x2, int y2) {
  s.Line("move " + CellAt(i1, j1))
      .Line("wait 1")
      .Line(std::string("down ") + button)
      .Line("wait 1");
  s.Line("move " + std::to_string(x2) + " " + std::to_string(y2)).Line("wait 1");
  s.Line(std::string("up ") + button).Line("wait 1");
}
void SaveAs(Session& s, const char* name) {
  s.Click("left", 300, 345).Line(std::string("type ") + name + "\\r").Line("wait 2");
}

TEST(Editing, EveryToolWithBothButtons) {
  Session s("tools");
  s.StartWith();
  PickTile(s, "left", 5);
  PickTile(s, "right", 12);
  s.Click("left", 24, 24).Click("right", 40, 24);  // point: (1,1) 5, (2,1) 12
  s.Line("move " + CellAt(3, 1)).Line("wait 1").Line("down left").Line("down right").Line("wait 1");
  s.Line("up left").Line("up right").Line("wait 1");  // both held: 12
  NextTool(s);                                        // line
  Drag(s, "left", 0, 3, 16 * 5 + 8, 16 * 3 + 8);      // (0..5, 3) 5
  Drag(s, "left", 0, 10, 16 * 4 + 8, 16 * 12 + 8);    // slanting: nothing
  NextTool(s);                                        // box
  Drag(s, "right", 0, 5, 16 * 3 + 8, 16 * 8 + 8);     // outline (0..3, 5..8) 12
  NextTool(s);                                        // filled box
  Drag(s, "left", 20, 0, 190, 440);                   // over "X++": (11..20, 0..27) 5
  NextTool(s);                                        // tile pick
  s.Line("move " + CellAt(2, 1))
      .Line("wait 1")
      .Line("down left")
      .Line("wait 1")
      .Line("up left")
      .Line("wait 1");
  s.Click("right", 24, 24);  // right takes 5 from (1,1)
  NextTool(s);               // attribute
  s.Click("right", 16 * 30 + 8, 40).Click("right", 16 * 31 + 8, 40).Click("left", 16 * 31 + 8, 40);
  s.Line("shot attributes.raw");
  NextTool(s);  // event: nothing
  s.Click("left", 16 * 35 + 8, 40);
  NextTool(s);                                                       // point again
  s.Click("left", 16 * 36 + 8, 40).Click("right", 16 * 37 + 8, 40);  // (36,2) 12, (37,2) 5
  s.Line("shot painted.png");
  SaveAs(s, "T.MAP");
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  std::filesystem::copy_file(s.dir + "/painted.png", OutputDir() + "/editor-painted.png",
                             std::filesystem::copy_options::overwrite_existing);

  MapImage want = NewMap(41, 30);
  for (int x = 11; x <= 20; x++)
    for (int y = 0; y <= 27; y++) want.SetTile(x, y, 0, 5);
  want.SetTile(1, 1, 0, 5);
  want.SetTile(2, 1, 0, 12);
  want.SetTile(3, 1, 0, 12);
  for (int x = 0; x <= 5; x++) want.SetTile(x, 3, 0, 5);
  for (int x = 0; x <= 3; x++) want.SetTile(x, 5, 0, 12), want.SetTile(x, 8, 0, 12);
  for (int y = 5; y <= 8; y++) want.SetTile(0, y, 0, 12), want.SetTile(3, y, 0, 12);
  want.Cell(30, 2)[4] = 1;
  want.SetTile(36, 2, 0, 12);  // the left button picked 12 from (2,1)
  want.SetTile(37, 2, 0, 5);
  const Bytes got = s.File("T.MAP");
  ASSERT_EQ(got.size(), want.bytes.size());
  for (size_t i = 0; i < got.size(); i++) {
    if (i < 1256) ASSERT_EQ(got[i], want.bytes[i]) << "header byte " << i;
    else
      ASSERT_EQ(got[i], want.bytes[i])
          << "cell " << (i - 1256) / 9 / 30 << "," << (i - 1256) / 9 % 30;
  }
  // Markers on exactly the cells of attribute 1, and no grid in the attribute tool.
  const Shot a = s.ReadShot("attributes.raw");
  EXPECT_EQ(a.Ink(16 * 30 + 4, 36, 16 * 30 + 11, 43), 64);
  EXPECT_EQ(a.Ink(16 * 31 + 4, 36, 16 * 31 + 11, 43), 0);
  EXPECT_NE(a.At(16 * 25, 100), 255);
}

TEST(Editing, SharedBordersAndTheFarEdge) {
  Session s("borders");
  s.StartWith();
  s.Line("move 640 480").Line("wait 1").Line("down left").Line("down right").Line("wait 1");
  s.Line("up left").Line("up right").Line("wait 1");               // matches nothing
  s.Click("left", 300, 356).Line("type S.MAP\\r").Line("wait 2");  // save, then load
  s.Line("type S.MAP\\r").Line("wait 2");
  s.Click("left", 86, 436).Line("wait 2").Line("shot page.raw");   // back, then on: page 1
  s.Click("left", 300, 338).Line("type X.MAP\\r").Line("wait 2");  // exit, then save
  ASSERT_EQ(s.Run(), 0) << s.err;
  EXPECT_EQ(s.File("S.MAP"), NewMap(40, 30).bytes);
  EXPECT_EQ(s.File("X.MAP"), NewMap(40, 30).bytes);
  const Shot page = s.ReadShot("page.raw");
  const Bytes tile50 = SampleTile(50);
  for (int p = 0; p < 256; p++) ASSERT_EQ(page.At(6 + p % 16, 342 + p / 16), tile50[p]);
}

TEST(Editing, SizeScrollLayersAndGrid) {
  Session s("size");
  s.StartWith();
  PickTile(s, "left", 5);
  s.Click("right", 195, 440);                          // X++ by 10: 50
  s.Click("left", 245, 440).Click("left", 245, 440);   // Y++ by 1 twice: 32
  s.Click("right", 245, 465);                          // Y-- by 10: refused (22 < 30)
  s.Click("left", 245, 465).Click("left", 245, 465);   // back to 30
  s.Click("right", 220, 415).Click("left", 220, 415);  // D by 10, then D by 1 refused: row 10
  s.Click("right", 255, 405);                          // R by 10: column 10
  s.Click("left", 8, 8);                               // (10,10)
  s.Click("left", 185, 405).Click("left", 8, 8);       // L by 1: (9,10)
  s.Click("left", 220, 395).Click("left", 8, 8);       // U by 1: (9,9)
  s.Click("right", 220, 395);                          // U by 10: refused
  s.Click("left", 632, 8);                             // (48,9)
  s.Click("right", 255, 405);                          // R by 10: refused
  s.Click("left", 255, 405).Click("left", 632, 8);     // R by 1: (49,9)
  s.Click("left", 320, 383);                           // layer 1
  s.Click("left", 632, 8).Click("left", 616, 8);       // (49,9) and (48,9) on layer 1
  s.Click("left", 320, 419).Line("wait 1").Line("shot nogrid.raw");  // grid off
  s.Click("left", 320, 383);                                         // layer 0
  s.Click("right", 195, 465);  // X-- by 10: 40, view to column 0
  s.Click("left", 8, 40);      // (0,11)
  s.Click("right", 195, 440);  // X++: 50 again
  SaveAs(s, "S.MAP");
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  MapImage want = NewMap(50, 30);
  want.SetTile(10, 10, 0, 5);
  want.SetTile(9, 10, 0, 5);
  want.SetTile(9, 9, 0, 5);
  want.SetTile(49, 9, 1, 5);  // layer 0 of (48,9) and (49,9) was cleared by the shrink
  want.SetTile(48, 9, 1, 5);
  want.SetTile(0, 11, 0, 5);
  EXPECT_EQ(s.File("S.MAP"), want.bytes);
  const Shot g = s.ReadShot("nogrid.raw");
  const Bytes tile0 = SampleTile(0);
  EXPECT_EQ(g.At(16 * 5, 100), tile0[(100 % 16) * 16]);
  EXPECT_EQ(g.At(100, 16 * 5), tile0[100 % 16]);
}

}  // namespace
