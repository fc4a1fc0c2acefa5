// Start-up: the tile group prompt, missing files and devices, the first frame, leaving.
#include <gtest/gtest.h>

#include <filesystem>

#include "session.h"

namespace {

// Plays whole editor runs from a script and judges them from outside, by exit status, printed text
// and saved screens. A test opens a Session, may remove or rewrite a data file in it, and queues
// script lines; Run() then plays them, so files must be changed before it and shots read after it.
// The first test compares a frame with one worked out from the sample tiles: exact pixels for
// tiles and lines, ink counts for text. The rest cover runs that stop early, longer data files and
// a plain exit.
TEST(Startup, WrongNameThenRightNameAndTheFirstFrame) {
  Session s("first-frame");
  s.Line("type WRONG.TIL\\r").Line("wait 2").Line("shot prompt.raw");
  s.Line("type sample.til\\r").Line("wait 3").Line("shot frame.raw").Line("shot frame.png").Exit();
  ASSERT_EQ(s.Run(), 0) << s.err;
  // Keeps the picture outside the session's folder. Without overwrite_existing, copy_file would
  // throw when an earlier run has left its copy there.
  std::filesystem::copy_file(s.dir + "/frame.png", OutputDir() + "/editor-first-frame.png",
                             std::filesystem::copy_options::overwrite_existing);

  const Shot prompt = s.ReadShot("prompt.raw");
  EXPECT_GT(prompt.Ink(10, 10, 639, 25), 200) << "first prompt line";
  EXPECT_GT(prompt.Ink(10, 28, 241, 43), 100) << "second prompt line";
  EXPECT_GT(prompt.Ink(10, 64, 200, 79), 100) << "the message";
  EXPECT_EQ(prompt.Ink(252, 28, 639, 50), 0) << "the typed name is wiped";

  const Shot f = s.ReadShot("frame.raw");
  // Work area: tile 0 everywhere with the grid along the left and top of each cell,
  // except under the cursor at (320, 240).
  const Bytes tile0 = SampleTile(0);
  for (int y = 0; y < 320; y++)
    for (int x = 0; x < 640; x++) {
      if (x >= 320 && x < 336 && y >= 240 && y < 256) continue;
      // The grid wins over the tile: x = 32 gives 255 on every row, while (17, 18) lies inside a
      // cell and takes tile0[2 * 16 + 1], byte 33.
      const uint8_t want = (x % 16 == 0 || y % 16 == 0) ? 255 : tile0[(y % 16) * 16 + x % 16];
      ASSERT_EQ(f.At(x, y), want) << x << "," << y;
    }
  // The tile page (tiles 0..49) and both previews (tile 0).
  for (int n = 0; n < 50; n++) {
    const Bytes tile = SampleTile(n);
    // Ten tiles to a row, with no gap between them: tile 23 starts at 6 + 48 = 54, 342 + 32 = 374.
    const int x0 = 6 + 16 * (n % 10), y0 = 342 + 16 * (n / 10);
    for (int p = 0; p < 256; p++)
      ASSERT_EQ(f.At(x0 + p % 16, y0 + p / 16), tile[p]) << "tile " << n;
  }
  for (int p = 0; p < 256; p++) {
    ASSERT_EQ(f.At(2 + p % 16, 322 + p / 16), tile0[p]);
    ASSERT_EQ(f.At(154 + p % 16, 322 + p / 16), tile0[p]);
  }
  // Frame lines.
  struct {
    int x, y;
  } lines[] = {{0, 320},   {639, 479}, {1, 478},   {170, 470}, {86, 440},  {87, 450},
               {270, 400}, {370, 400}, {300, 338}, {300, 428}, {220, 470}, {200, 395}};
  for (auto p : lines) EXPECT_EQ(f.At(p.x, p.y), 255) << p.x << "," << p.y;
  // Labels and changing texts have ink where they stand, and only there.
  struct Label {
    int x1, y1, x2, y2;
    const char* what;
  } labels[] = {{45, 322, 124, 337, "SAMPLE.TIL"},  {4, 445, 83, 460, "drawing mode"},
                {120, 446, 135, 460, "tool point"}, {33, 462, 136, 476, "(1,1)-(40,20)"},
                {212, 339, 227, 352, "40"},         {212, 370, 227, 384, "30"},
                {304, 322, 319, 337, "exit"},       {288, 340, 351, 355, "save"},
                {284, 412, 355, 427, "lines"},      {385, 392, 608, 407, "credit"},
                {200, 322, 239, 336, "X length"},   {37, 429, 52, 443, "<-"}};
  for (const Label& l : labels) EXPECT_GT(f.Ink(l.x1, l.y1, l.x2, l.y2), 10) << l.what;
  EXPECT_EQ(f.Ink(88, 446, 119, 460) + f.Ink(136, 446, 169, 460), 0) << "tool name centred on 128";
  // The 13 characters fill x = 33 to 136, 104 pixels or 8 each, and 85 - 52 = 33 is the left edge.
  // A text off centre would put ink in one of the two side strips.
  EXPECT_EQ(f.Ink(2, 462, 32, 476) + f.Ink(137, 462, 169, 476), 0) << "view range centred on 85";
}

TEST(Startup, MissingPaletteEndsWithItsName) {
  Session s("no-palette");
  s.Remove("STAND.PAL");
  s.StartWith().Exit();
  EXPECT_EQ(s.Run(), 1);
  EXPECT_NE(s.err.find("STAND.PAL"), std::string::npos) << s.err;
}

TEST(Startup, ShortFontEndsWithItsName) {
  Session s("short-font");
  s.Write("EFONT.FNT", Bytes(100, 0));
  s.StartWith().Exit();
  EXPECT_EQ(s.Run(), 1);
  EXPECT_NE(s.err.find("EFONT.FNT"), std::string::npos) << s.err;
}

// Every start-up file, empty or cut short, stops the editor with its name; a longer one
// is used for the bytes it must hold, and the editor runs.
TEST(Startup, StartUpFilesTooShortOrLonger) {
  struct Case {
    const char* file;
    size_t size;
    size_t short_size;
  } files[] = {{"STAND.PAL", 768, 767}, {"HFONT.FNT", 11520, 11519}, {"EFONT.FNT", 4096, 4095}};
  for (const Case& c : files) {
    // Nothing at all, and one byte less than needed: the second fails if the length check is off
    // by one.
    for (size_t size : {size_t(0), c.short_size}) {
      SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(size) + " bytes");
      Session s(std::string("short-") + c.file);
      Bytes data = DataFile(c.file);
      data.resize(size);
      s.Write(c.file, data);
      s.StartWith().Exit();
      EXPECT_EQ(s.Run(), 1);
      EXPECT_NE(s.err.find(c.file), std::string::npos) << s.err;
    }
    SCOPED_TRACE(std::string(c.file) + " longer than needed");
    Session s(std::string("long-") + c.file);
    Bytes data = DataFile(c.file);
    // Ties the table to the real file. If the file's size changed, short_size would no longer be
    // the longest length that must be refused.
    ASSERT_EQ(data.size(), c.size);
    data.resize(c.size + 100, 0xEE);
    s.Write(c.file, data);
    s.StartWith().Line("wait 2").Line("shot long.raw").Exit();
    EXPECT_EQ(s.Run(), 0) << s.err;
    // The same script with the untouched file, so both shots are taken at the same point of the
    // run.
    Session reference(std::string("reference-") + c.file);
    reference.StartWith().Line("wait 2").Line("shot long.raw").Exit();
    ASSERT_EQ(reference.Run(), 0) << reference.err;
    const Shot a = s.ReadShot("long.raw"), b = reference.ReadShot("long.raw");
    // The palette is compared too, since a wrong STAND.PAL could change the colours and leave
    // every pixel index as it was.
    EXPECT_TRUE(a.pixels == b.pixels && a.dac == b.dac) << "the extra bytes changed the screen";
  }
}

// No tile name is typed, as the run ends before the prompt. The x is the key being waited for;
// without it the script would run out with the program still waiting.
TEST(Startup, NoMouseDriverPrintsTheMessageAndWaitsForAKey) {
  Session s("no-mouse");
  s.Line("wait 5").Line("type x");
  EXPECT_EQ(s.Run("TARNEK_NOMOUSE=1"), 1);
  EXPECT_EQ(s.out, "\nMouse Driver Not Found!\n");
}

TEST(Startup, NoVesaEndsWithMinusOne) {
  Session s("no-vesa");
  s.StartWith().Exit();
  // The program ends with -1, and an exit status keeps only the low eight bits, hence 255.
  EXPECT_EQ(s.Run("TARNEK_NOVESA=1"), 255);
}

TEST(Startup, ExitButtonEndsWithZeroAndWritesNothing) {
  Session s("exit");
  s.StartWith().Exit();
  EXPECT_EQ(s.Run(), 0) << s.err;
  EXPECT_EQ(s.out, "");
}

}  // namespace
