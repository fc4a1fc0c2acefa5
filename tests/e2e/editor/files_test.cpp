// Loading and saving through the dialog: carried fields round trip, a smaller map, a
// refused file, a picked tile number above 255, and the file-name entry itself.
#include <gtest/gtest.h>

#include <random>

#include "session.h"

namespace {

void SaveAs(Session& s, const char* name) {
  s.Click("left", 300, 345).Line(std::string("type ") + name + "\\r").Line("wait 2");
}
void LoadFrom(Session& s, const char* name) {
  s.Click("left", 300, 365).Line(std::string("type ") + name + "\\r").Line("wait 2");
}

// A map with every field in use: odd signature bytes, events, attributes, both layers,
// the carried fields, naming OTHER.TIL (SAMPLE.TIL with other colours).
MapImage BusyMap(Session& s) {
  Bytes other = DataFile("SAMPLE.TIL");
  for (int i = 42; i < 438; i++) other[i] = uint8_t(other[i] ^ 0x15);
  s.Write("OTHER.TIL", other);
  MapImage m = NewMap(50, 35, "OTHER.TIL");
  std::copy(other.begin() + 42, other.begin() + 438, m.bytes.begin() + 40);
  std::mt19937 random(7);
  for (int i = 18; i < 40; i++) m.bytes[i] = 0xAB;
  for (size_t i = 455; i < 1256; i++) m.bytes[i] = uint8_t(random());
  for (int x = 0; x < 50; x++)
    for (int y = 0; y < 35; y++) {
      m.SetTile(x, y, 0, uint16_t(random() % 150));
      m.SetTile(x, y, 1, uint16_t(random() % 150));
      uint8_t* c = m.Cell(x, y);
      c[4] = uint8_t(random() % 3);
      for (int k = 5; k < 9; k++) c[k] = uint8_t(random());
    }
  return m;
}

TEST(Files, LoadedMapIsSavedBackByteForByte) {
  Session s("round-trip");
  MapImage busy = BusyMap(s);
  s.Write("IN.MAP", busy.bytes);
  s.StartWith().Click("right", 220, 415).Line("shot before.raw");  // view at row 10
  LoadFrom(s, "IN.MAP");
  s.Line("shot after.raw");
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  EXPECT_EQ(s.File("OUT.MAP"), busy.bytes);
  const Shot before = s.ReadShot("before.raw"), after = s.ReadShot("after.raw");
  for (int y = 322; y <= 337; y++)
    for (int x = 19; x <= 151; x++)
      ASSERT_EQ(after.At(x, y), before.At(x, y)) << "start-up name " << x << "," << y;
  for (int y = 462; y <= 476; y++)
    for (int x = 2; x <= 169; x++)
      ASSERT_EQ(after.At(x, y), before.At(x, y)) << "view range " << x << "," << y;
  for (int i = 132 * 3; i < 768; i++) ASSERT_EQ(after.dac[i], before.dac[i]) << "DAC byte " << i;
  for (int i = 0; i < 132 * 3; i++)
    ASSERT_EQ(after.dac[i], busy.bytes[40 + i] / 4) << "DAC byte " << i;
  // The view still starts at row 10: its first cell shows the loaded cell (0, 10).
  const Bytes tile = SampleTile(busy.Tile(0, 10, 0));
  EXPECT_EQ(after.At(5, 5), tile[5 * 16 + 5]);
}

TEST(Files, SmallerMapLeavesTheCellsOutsideIt) {
  Session s("smaller");
  MapImage small = NewMap(40, 30);
  small.SetTile(0, 0, 0, 7);
  s.Write("SMALL.MAP", small.bytes);
  s.StartWith().Click("left", 94, 350);                                       // tile 5
  s.Click("right", 195, 440).Click("right", 255, 405).Click("left", 632, 8);  // (49,0)
  LoadFrom(s, "SMALL.MAP");
  s.Click("right", 195, 440);  // grow to 50 again
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  MapImage want = NewMap(50, 30);
  want.SetTile(0, 0, 0, 7);
  want.SetTile(49, 0, 0, 5);
  EXPECT_EQ(s.File("OUT.MAP"), want.bytes);
}

TEST(Files, RefusedLoadLeavesTheStateAsItWas) {
  Session s("refused");
  s.Write("BAD.MAP", Bytes(100, 1));
  s.StartWith().Click("left", 94, 350).Click("left", 24, 24);  // (1,1) tile 5
  LoadFrom(s, "BAD.MAP");
  s.Line("shot message.raw").Line("type x").Line("wait 2");
  LoadFrom(s, "NOPE.MAP");
  s.Click("left", 600, 100).Line("wait 2");  // a click ends the message
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  MapImage want = NewMap(40, 30);
  want.SetTile(1, 1, 0, 5);
  EXPECT_EQ(s.File("OUT.MAP"), want.bytes);
  const Shot m = s.ReadShot("message.raw");
  EXPECT_GT(m.Ink(244, 245, 398, 260), 50) << "the message in the dialog";
}

TEST(Files, PickingTile300BindsTile44AndTile1000ShowsTheMarker) {
  Session s("tile300");
  MapImage m = NewMap(40, 30);
  m.SetTile(0, 0, 0, 300);
  m.SetTile(2, 0, 0, 1000);
  s.Write("BIG.MAP", m.bytes);
  s.StartWith();
  LoadFrom(s, "BIG.MAP");
  s.Click("left", 320, 419);                             // grid off
  for (int i = 0; i < 4; i++) s.Click("left", 40, 450);  // tile pick
  s.Click("left", 8, 8);
  for (int i = 0; i < 3; i++) s.Click("left", 40, 450);  // point
  s.Click("left", 24, 8).Line("move 600 300").Line("wait 1").Line("shot marker.raw");
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  m.SetTile(1, 0, 0, 44);
  EXPECT_EQ(s.File("OUT.MAP"), m.bytes);
  const Shot shot = s.ReadShot("marker.raw");
  int ink = 0, dark = 0;
  for (int y = 0; y < 16; y++)
    for (int x = 32; x < 48; x++) ink += shot.At(x, y) == 255, dark += shot.At(x, y) == 0;
  EXPECT_EQ(ink + dark, 256);
  EXPECT_GE(ink, 64);
  EXPECT_GE(dark, 64);
}

TEST(Files, EntryLimitsBackspaceAndBlink) {
  Session s("entry");
  s.StartWith();
  SaveAs(s, "abcdefghijklm");  // the 13th character is ignored
  s.Click("left", 300, 345).Line("type AB\\b").Line("wait 1").Line("shot backspace.raw");
  for (int i = 0; i < 8; i++) s.Line("shot blink" + std::to_string(i) + ".raw").Line("wait 1");
  s.Line("type C\\r").Line("wait 2");
  s.Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  EXPECT_EQ(s.File("ABCDEFGHIJKL").size(), 12056u);
  EXPECT_TRUE(s.File("ABCDEFGHIJKLM").empty());
  EXPECT_EQ(s.File("AC").size(), 12056u);
  // After the Backspace the B's cell holds only the cursor block, drawn or not.
  const Shot b = s.ReadShot("backspace.raw");
  EXPECT_GT(b.Ink(244, 245, 251, 260), 10) << "the A";
  const int cell = b.Ink(252, 245, 259, 260);
  EXPECT_TRUE(cell == 0 || cell == 128) << cell;
  // The cursor block is all on or all off in every frame, and both are seen.
  int on = 0, off = 0;
  for (int i = 0; i < 8; i++) {
    const int n = s.ReadShot("blink" + std::to_string(i) + ".raw").Ink(252, 245, 259, 260);
    EXPECT_TRUE(n == 0 || n == 128) << "frame " << i << ": " << n;
    on += n == 128;
    off += n == 0;
  }
  EXPECT_GT(on, 0);
  EXPECT_GT(off, 0);
}

}  // namespace
