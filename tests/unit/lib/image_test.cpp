// The PCX and BMP loaders: decoding, placement, palette and DAC, truncated files and the
// files they refuse.
#include <algorithm>
#include <numeric>

#include "lib/image.h"
#include "lib_fixture.h"

using tov::PcxHeader;

namespace {

// Builds PCX and BMP files in memory, has ReadPcx or ReadBmp load them into a marked Target, and
// compares the result with what the file should give. A shape struct sets the header fields,
// PcxFile or BmpFile turns it into bytes, and the fixture's Load writes these to disk and runs the
// loader. Tests that loop over cases replace the Target before each load, so that old pixels
// cannot pass for new ones. Where port writes are compared, TraceStart comes before the load.
// PcxHeader and the DAC outlive a load, so the refusal tests save them first and compare
// afterwards.
constexpr int kPage = 640 * 480;
constexpr int kGuard = 4096;
constexpr uint8_t kUntouched = 0xAA;

// A Page followed by guard bytes, and a Palette, both filled with a mark.
struct Target {
  Bytes buffer = Bytes(kPage + kGuard, kUntouched);
  Bytes palette = Bytes(768, kUntouched);
  // The pointer goes stale when a test assigns a new Target to t, so Load asks for it again on
  // every call.
  uint8_t* page() { return buffer.data(); }
  uint8_t At(int x, int y) const { return buffer[size_t(y) * 640 + x]; }
  bool GuardIntact() const {
    return std::all_of(buffer.begin() + kPage, buffer.end(),
                       [](uint8_t b) { return b == kUntouched; });
  }
  // Covers the page, the guard bytes and the palette, so a refused file may not even have stored
  // part of its colours.
  bool Untouched() const {
    auto mark = [](uint8_t b) { return b == kUntouched; };
    return std::all_of(buffer.begin(), buffer.end(), mark) &&
           std::all_of(palette.begin(), palette.end(), mark);
  }
};

// Low byte first: 639 is 027Fh and is stored as 7F 02. The bytes are overwritten in place, so b
// must already reach at + 1.
void PutWord(Bytes& b, size_t at, uint32_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void PutDword(Bytes& b, size_t at, uint32_t v) {
  PutWord(b, at, v & 0xFFFF);
  PutWord(b, at + 2, v >> 16);
}

Bytes TestPalette() {
  Bytes p(768);
  // 7 is odd, so any 256 bytes in a row are all different, and a palette read from a shifted
  // position does not match.
  for (int i = 0; i < 768; i++) p[i] = uint8_t(i * 7 + 3);
  return p;
}

struct PcxShape {
  uint16_t xmax = 639, ymax = 479;
  uint8_t planes = 1, bits = 8;
  uint16_t xmin = 0, ymin = 0;
  int bytes_per_line = -1;  // -1: Xmax + 1
};

// The palette is always the last 768 bytes, behind one 0Ch byte, whatever the length of the data.
// Nothing here checks that the data fits the shape, which lets tests combine a header with too
// much or too little of it.
Bytes PcxFile(const PcxShape& s, const Bytes& data, const Bytes& palette = TestPalette()) {
  Bytes f(128, 0);
  f[0] = 0x0A;
  f[1] = 5;
  f[2] = 1;
  f[3] = s.bits;
  PutWord(f, 4, s.xmin);
  PutWord(f, 6, s.ymin);
  PutWord(f, 8, s.xmax);
  PutWord(f, 10, s.ymax);
  f[65] = s.planes;
  PutWord(f, 66, s.bytes_per_line < 0 ? s.xmax + 1u : uint32_t(s.bytes_per_line));
  f.insert(f.end(), data.begin(), data.end());
  f.push_back(0x0C);
  f.insert(f.end(), palette.begin(), palette.end());
  return f;
}

// Rows of `width` pixels of colour row(y), as runs of at most 63.
template <typename RowColour>
Bytes RunRows(int width, int rows, RowColour row) {
  Bytes data;
  for (int y = 0; y < rows; y++) {
    // A row of 640 becomes ten runs of 63 and one of 10 (CAh). Each row starts a new run, so none
    // crosses a row end.
    for (int left = width; left > 0; left -= 63) {
      data.push_back(uint8_t(0xC0 | std::min(left, 63)));
      data.push_back(row(y));
    }
  }
  return data;
}

// Any 256 successive rows get different colours, so a row stored a few lines too high or too low
// is noticed.
uint8_t RowColour(int y) { return uint8_t(y * 7 + 1); }

class PcxTest : public LibTest {
 protected:
  bool Load(const Bytes& file) {
    return ReadPcx(WriteFile("picture.pcx", file).c_str(), t.palette.data(), t.page());
  }
  Target t;
};

struct PcxBytesCase {
  const char* name;
  Bytes data;
  Bytes pixels;  // the picture's 4 pixels
};

TEST_F(PcxTest, ByteCodesOfOneRow) {
  // A byte with both top bits set is a count for the byte after it. C0h therefore stores nothing
  // but still uses up its 07h; otherwise 7 would be the first pixel. Colour C5h cannot stand
  // alone, as it would be taken for a run of 5.
  const PcxBytesCase cases[] = {
      {"run of one, literal 3Fh", {0xC1, 0x05, 0x3F, 0x12, 0x13}, {5, 63, 0x12, 0x13}},
      {"empty run stores nothing", {0xC0, 0x07, 0xC4, 0x09}, {9, 9, 9, 9}},
      {"colour C0h and above as a run", {0xC2, 0xC5, 0x01, 0xC1, 0xFF}, {0xC5, 0xC5, 0x01, 0xFF}},
  };
  for (const PcxBytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    t = Target{};
    ASSERT_TRUE(Load(PcxFile({.xmax = 3, .ymax = 0}, c.data)));
    EXPECT_EQ(Bytes(t.buffer.begin(), t.buffer.begin() + 4), c.pixels);
    EXPECT_EQ(t.At(4, 0), kUntouched);
    EXPECT_EQ(t.At(0, 1), kUntouched);
  }
}

TEST_F(PcxTest, FullPictureAndPaletteToDac) {
  const Bytes palette = TestPalette();
  TraceStart();
  ASSERT_TRUE(Load(PcxFile({}, RunRows(640, 480, RowColour), palette)));
  for (int y = 0; y < 480; y++) ASSERT_EQ(t.At(0, y), RowColour(y)) << y;
  // The predicate counts its own calls, so it relies on the pixels being visited in order; i / 640
  // is the row. Pixel 640 starts row 1 and must be 8.
  EXPECT_TRUE(std::all_of(t.buffer.begin(), t.buffer.begin() + kPage,
                          [&, i = 0](uint8_t b) mutable { return b == RowColour(i++ / 640); }));
  EXPECT_TRUE(t.GuardIntact());
  EXPECT_EQ(t.palette, palette);
  // Per entry: the index, then each component / 4.
  std::vector<PortWrite> expected;
  // The VGA DAC takes six bits per component, hence the division by 4. Entry 0 of the test palette
  // is 3, 10, 17 and goes out as 0, 2, 4. In all there are 256 x 4 = 1024 writes, and their order
  // counts.
  for (int i = 0; i < 256; i++) {
    expected.push_back({0x3C8, uint8_t(i)});
    for (int c = 0; c < 3; c++) expected.push_back({0x3C9, uint8_t(palette[3 * i + c] / 4)});
  }
  EXPECT_EQ(PortWrites(), expected);
  // Xmax, 639, with its low byte first: a successful load leaves the file's header in PcxHeader.
  EXPECT_EQ(PcxHeader[8], 0x7F);
  EXPECT_EQ(PcxHeader[9], 0x02);
}

TEST_F(PcxTest, SmallPictureRunsCrossTheRowEnd) {
  // 320 pixels as 5 runs of 63 and one of 8: the last run reaches column 322.
  Bytes data;
  for (int y = 0; y < 200; y++) {
    for (int r = 0; r < 5; r++) data.insert(data.end(), {0xFF, RowColour(y)});
    data.insert(data.end(), {0xC8, RowColour(y)});
  }
  ASSERT_TRUE(Load(PcxFile({.xmax = 319, .ymax = 199}, data)));
  for (int y = 0; y < 480; y++) {
    for (int x = 0; x < 640; x++) {
      // 5 x 63 + 8 = 323 pixels fill columns 0 to 322. The three beyond the picture are stored,
      // but they do not count towards the next row, which starts at column 0 again.
      const bool stored = y < 200 && x <= 322;
      ASSERT_EQ(t.At(x, y), stored ? RowColour(y) : kUntouched) << x << "," << y;
    }
  }
}

TEST_F(PcxTest, LargePictureDecodesOnlyThePage) {
  Bytes data = RunRows(640, 480, RowColour);
  data.insert(data.end(), 3000, 0x01);  // never read
  // The header promises 800 pixels a row while the data holds 640. The test passes only if a row
  // ends after 640 decoded pixels and the next code begins the next row.
  ASSERT_TRUE(Load(PcxFile({.xmax = 799, .ymax = 599}, data)));
  // Steps of 71 end exactly on column 639, so both edges of each row are looked at.
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x += 71) ASSERT_EQ(t.At(x, y), RowColour(y));
  EXPECT_EQ(t.At(639, 479), RowColour(479));
  EXPECT_TRUE(t.GuardIntact());
}

TEST_F(PcxTest, RunPastTheLastRowIsDropped) {
  // Row 479 receives 630 + 63 = 693 pixels. The 53 past column 639 would land in the guard bytes,
  // as no row follows to take them.
  Bytes data = RunRows(640, 479, RowColour);
  for (int r = 0; r < 10; r++) data.insert(data.end(), {0xFF, 0x44});  // 630 pixels
  data.insert(data.end(), {0xFF, 0x77});                               // 630..692
  ASSERT_TRUE(Load(PcxFile({}, data)));
  EXPECT_EQ(t.At(629, 479), 0x44);
  EXPECT_EQ(t.At(630, 479), 0x77);
  EXPECT_EQ(t.At(639, 479), 0x77);
  EXPECT_TRUE(t.GuardIntact());
}

TEST_F(PcxTest, FileEndingAfterARunByteFillsWithFFh) {
  // Header, 767 literal pixels, a run byte; the file's last 768 bytes are the palette.
  Bytes file(128, 0);
  const Bytes header = PcxFile({}, {});
  std::copy(header.begin(), header.begin() + 128, file.begin());
  // 767 literals and the run byte make 768 bytes, the least that may follow the header. The same
  // bytes serve as picture data and as palette.
  file.insert(file.end(), 767, 0x01);
  file.push_back(0xC5);
  ASSERT_TRUE(Load(file));
  EXPECT_TRUE(
      std::all_of(t.buffer.begin(), t.buffer.begin() + 767, [](uint8_t b) { return b == 1; }));
  // The run byte C5h finds no colour, and a read past the end gives FFh. Later reads give FFh as
  // both count and colour, so runs of 63 fill the page.
  EXPECT_TRUE(std::all_of(t.buffer.begin() + 767, t.buffer.begin() + kPage,
                          [](uint8_t b) { return b == 0xFF; }));
  EXPECT_TRUE(t.GuardIntact());
  EXPECT_EQ(t.palette[766], 0x01);
  EXPECT_EQ(t.palette[767], 0xC5);
  EXPECT_EQ(DacTable()[767], 0xC5 / 4);
}

struct RejectCase {
  const char* name;
  Bytes file;
};

TEST_F(PcxTest, RefusedFilesChangeNothing) {
  const Bytes data = RunRows(640, 480, RowColour);
  const Bytes good = PcxFile({}, data);
  // Each case departs from an accepted file in one respect. The second has 895 bytes, one short of
  // the smallest file that is taken.
  const RejectCase cases[] = {
      {"shorter than the header", Bytes(good.begin(), good.begin() + 100)},
      {"no room for a palette", Bytes(good.begin(), good.begin() + 128 + 767)},
      {"two planes", PcxFile({.planes = 2}, data)},
      {"four bits per pixel", PcxFile({.bits = 4}, data)},
      {"Xmin not zero", PcxFile({.xmin = 1}, data)},
      {"Ymin not zero", PcxFile({.ymin = 1}, data)},
      {"bytes per line over Xmax + 1", PcxFile({.bytes_per_line = 641}, data)},
  };
  // Without this load the comparisons below could hold merely because header and DAC had never
  // been set.
  Load(PcxFile({.xmax = 3, .ymax = 0}, {1, 2, 3, 4}));  // a known last header
  const Bytes header(PcxHeader, PcxHeader + 128), dac = Dac();
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.name);
    t = Target{};
    TraceStart();
    EXPECT_FALSE(Load(c.file));
    EXPECT_TRUE(t.Untouched());
    EXPECT_TRUE(PortWrites().empty());
    EXPECT_EQ(Dac(), dac);
    EXPECT_EQ(Bytes(PcxHeader, PcxHeader + 128), header);
  }
  EXPECT_FALSE(ReadPcx(PathOf("missing.pcx").c_str(), t.palette.data(), t.page()));
  EXPECT_TRUE(t.Untouched());
}

// ---- BMP ----

struct BmpShape {
  // Signed, because a negative height marks a BMP whose rows run top-down.
  int32_t width = 640, height = 480;
  uint16_t bits = 8;
  uint32_t compression = 0;
};

Bytes BmpFile(const BmpShape& s, const Bytes& table, const Bytes& pixels) {
  Bytes f(54, 0);
  f[0] = 'B';
  f[1] = 'M';
  PutDword(f, 2, uint32_t(54 + table.size() + pixels.size()));
  // 54 header bytes and 256 entries of 4 bytes make 1078. The value stays the same when the table
  // or the pixels are cut, and BmpAt overwrites it.
  PutDword(f, 10, 1078);
  PutDword(f, 14, 40);
  PutDword(f, 18, uint32_t(s.width));
  PutDword(f, 22, uint32_t(s.height));
  PutWord(f, 26, 1);
  PutWord(f, 28, s.bits);
  PutDword(f, 30, s.compression);
  f.insert(f.end(), table.begin(), table.end());
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

Bytes ColourTable() {
  Bytes table(1024);
  for (int i = 0; i < 256; i++) {
    table[4 * i] = uint8_t(i);            // blue
    table[4 * i + 1] = uint8_t(255 - i);  // green
    table[4 * i + 2] = uint8_t(i / 2);    // red
    table[4 * i + 3] = 0x99;              // reserved
  }
  // The formula would give entry 0 equal blue and red, which hides a swap of the two. With 10, 20,
  // 30 each order looks different.
  table[0] = 10;
  table[1] = 20;
  table[2] = 30;
  table[3] = 0;
  return table;
}

Bytes BmpPixels() {
  Bytes pixels(kPage);
  // 251 does not divide 640, so adjacent rows differ, and no pixel is 255, the value read past the
  // end of a file.
  for (int i = 0; i < kPage; i++) pixels[i] = uint8_t(i % 251);
  return pixels;
}

class BmpTest : public LibTest {
 protected:
  bool Load(const Bytes& file) {
    return ReadBmp(WriteFile("picture.bmp", file).c_str(), t.palette.data(), t.page());
  }
  Target t;
};

TEST_F(BmpTest, RowsBottomUp) {
  const Bytes pixels = BmpPixels();
  ASSERT_TRUE(Load(BmpFile({}, ColourTable(), pixels)));
  EXPECT_EQ(t.At(0, 479), pixels[0]);
  EXPECT_EQ(t.At(639, 0), pixels[kPage - 1]);
  // The file's first row is the bottom one: page row y comes from file row 479 - y.
  for (int y = 0; y < 480; y++)
    ASSERT_TRUE(std::equal(pixels.begin() + (479 - y) * 640, pixels.begin() + (480 - y) * 640,
                           t.page() + y * 640))
        << y;
  EXPECT_TRUE(t.GuardIntact());
}

TEST_F(BmpTest, ColourTableBecomesPaletteAndDac) {
  const Bytes pcx_header(PcxHeader, PcxHeader + 128);
  TraceStart();
  ASSERT_TRUE(Load(BmpFile({}, ColourTable(), BmpPixels())));
  EXPECT_EQ(Bytes(t.palette.begin(), t.palette.begin() + 3), (Bytes{30, 20, 10}));
  EXPECT_EQ(Bytes(DacTable(), DacTable() + 3), (Bytes{7, 5, 2}));
  const std::vector<PortWrite> writes = PortWrites();
  ASSERT_EQ(writes.size(), 1024u);
  EXPECT_EQ(std::vector<PortWrite>(writes.begin(), writes.begin() + 4),
            (std::vector<PortWrite>{{0x3C8, 0}, {0x3C9, 7}, {0x3C9, 5}, {0x3C9, 2}}));
  // Entry 0 does not follow the formula and is checked above. Each entry takes four writes, so 4 *
  // i is its index and 4 * i + 2 its green.
  for (int i = 1; i < 256; i++) {
    const Bytes rgb = {uint8_t(i / 2), uint8_t(255 - i), uint8_t(i)};
    ASSERT_EQ(Bytes(t.palette.begin() + 3 * i, t.palette.begin() + 3 * i + 3), rgb) << i;
    ASSERT_EQ(writes[4 * i], PortWrite(0x3C8, uint8_t(i)));
    ASSERT_EQ(writes[4 * i + 2], PortWrite(0x3C9, uint8_t((255 - i) / 4)));
  }
  EXPECT_EQ(Bytes(PcxHeader, PcxHeader + 128), pcx_header);
}

TEST_F(BmpTest, ShortPixelAreaEndsIn255) {
  Bytes pixels = BmpPixels();
  pixels.resize(1000);
  ASSERT_TRUE(Load(BmpFile({}, ColourTable(), pixels)));
  // 1000 pixels fill row 479 and the first 360 columns of row 478. From there up to the top of the
  // page all is 255.
  for (int i = 0; i < 640; i++) ASSERT_EQ(t.At(i, 479), pixels[i]);
  for (int i = 640; i < 1000; i++) ASSERT_EQ(t.At(i - 640, 478), pixels[i]);
  EXPECT_EQ(t.At(360, 478), 255);
  EXPECT_TRUE(std::all_of(t.buffer.begin(), t.buffer.begin() + 478 * 640,
                          [](uint8_t b) { return b == 255; }));
}

// A file that ends inside its colour table is taken: what is missing reads as FFh.
TEST_F(BmpTest, ColourTableCutShortEndsInWhite) {
  const Bytes table = ColourTable();
  Bytes file = BmpFile({}, table, BmpPixels());
  file.resize(54 + 4 * 10 + 2);  // entries 0..9 whole, entry 10 has blue and green only
  ASSERT_TRUE(Load(file));
  for (int i = 0; i < 10; i++) {
    ASSERT_EQ(t.palette[3 * i], table[4 * i + 2]);
    ASSERT_EQ(t.palette[3 * i + 2], table[4 * i]);
  }
  EXPECT_EQ(t.palette[30], 255);  // red of entry 10 was past the end
  EXPECT_EQ(t.palette[32], table[40]);
  EXPECT_TRUE(
      std::all_of(t.palette.begin() + 33, t.palette.end(), [](uint8_t b) { return b == 255; }));
  EXPECT_TRUE(
      std::all_of(t.buffer.begin(), t.buffer.begin() + kPage, [](uint8_t b) { return b == 255; }));
  EXPECT_TRUE(t.GuardIntact());
}

// A BMP whose header puts its pixels at `offset`, with `gap` bytes between the colour
// table and the pixels.
Bytes BmpAt(uint32_t offset, size_t gap, const Bytes& pixels) {
  // Without pixels the file is 1078 bytes long, so the pixels really start at 1078 + gap. Only
  // when offset equals that sum does the header tell the truth.
  Bytes f = BmpFile({}, ColourTable(), {});
  PutDword(f, 10, offset);
  f.resize(f.size() + gap, 0xAA);
  f.insert(f.end(), pixels.begin(), pixels.end());
  return f;
}

// The pixels start where bfOffBits says, when that is after the colour table and the
// whole picture is in the file; any other offset but 1078 is refused.
TEST_F(BmpTest, PixelOffsetHonouredWithinTheFile) {
  const Bytes pixels = BmpPixels();
  // With offset 1082 and a gap of 3 the picture would need one byte more than the file has.
  // FFFFFFFFh plus 307200 wraps to 307199 in 32 bits, which would seem to lie inside the file of
  // 308278 bytes, so that case also tests the width of the sum.
  const struct {
    const char* what;
    Bytes file;
    bool read;
  } cases[] = {
      {"offset 1082", BmpAt(1082, 4, pixels), true},
      {"offset 5078", BmpAt(5078, 4000, pixels), true},
      {"pixels run 1 byte past the end", BmpAt(1082, 3, pixels), false},
      {"offset inside the colour table", BmpAt(1074, 0, pixels), false},
      {"offset 0", BmpAt(0, 0, pixels), false},
      {"offset far outside", BmpAt(0xFFFFFFFF, 0, pixels), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t = Target{};
    ASSERT_EQ(Load(c.file), c.read);
    if (!c.read) {
      EXPECT_TRUE(t.Untouched());
      continue;
    }
    for (int y = 0; y < 480; y++)
      ASSERT_TRUE(std::equal(pixels.begin() + (479 - y) * 640, pixels.begin() + (480 - y) * 640,
                             t.page() + y * 640))
          << y;
    EXPECT_EQ(Bytes(t.palette.begin(), t.palette.begin() + 3), (Bytes{30, 20, 10}));
  }
}

TEST_F(BmpTest, RefusedFilesChangeNothing) {
  const Bytes table = ColourTable(), pixels = BmpPixels();
  const Bytes good = BmpFile({}, table, pixels);
  // Apart from the last case, table and pixels are complete, so only the changed header field can
  // cause the refusal.
  const RejectCase cases[] = {
      {"320 wide", BmpFile({.width = 320}, table, pixels)},
      {"400 high", BmpFile({.height = 400}, table, pixels)},
      {"4 bits", BmpFile({.bits = 4}, table, pixels)},
      {"run-length encoded", BmpFile({.compression = 1}, table, pixels)},
      {"top-down", BmpFile({.height = -480}, table, pixels)},
      {"shorter than its headers", Bytes(good.begin(), good.begin() + 40)},
  };
  const Bytes dac = Dac();
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.name);
    t = Target{};
    TraceStart();
    EXPECT_FALSE(Load(c.file));
    EXPECT_TRUE(t.Untouched());
    EXPECT_TRUE(PortWrites().empty());
    EXPECT_EQ(Dac(), dac);
  }
  // The Target is still the one from the last refused case, so its marks must have survived both
  // calls.
  EXPECT_FALSE(ReadBmp(PathOf("missing.bmp").c_str(), t.palette.data(), t.page()));
  EXPECT_TRUE(t.Untouched());
}

}  // namespace
