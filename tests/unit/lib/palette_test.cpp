// The palette file, the DAC writes of SetPalette and the wait for retrace.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "lib/palette.h"
#include "lib_fixture.h"
#include "platform/machine/backend.h"
#include "platform/machine/ports.h"
#include "test_files.h"

namespace {

using Palette = LibTest;

TEST_F(Palette, SetPaletteWritesIndexThenThreeComponents) {
  uint8_t palette[768];
  for (int i = 0; i < 768; i++) palette[i] = static_cast<uint8_t>(i * 5);
  palette[15] = 255;
  palette[16] = 128;
  palette[17] = 3;
  TraceStart();
  SetPalette(palette);
  const std::vector<TraceEvent> out = Events(TraceKind::PortOut);
  // 256 entries of one index write and three component writes each.
  ASSERT_EQ(out.size(), 1024u);
  for (int i = 0; i < 256; i++) {
    ASSERT_EQ(out[4 * i].port, 0x3C8);
    ASSERT_EQ(out[4 * i].value, i);
    for (int c = 0; c < 3; c++) {
      ASSERT_EQ(out[4 * i + 1 + c].port, 0x3C9);
      // The DAC takes 6 bits per component, so each byte loses its low two bits.
      ASSERT_EQ(out[4 * i + 1 + c].value, palette[3 * i + c] >> 2);
    }
  }
  // Write 20 is 4 * 5, the index of entry 5, whose components are bytes 15 to 17: 255, 128 and 3
  // become 63, 32 and 0.
  EXPECT_EQ(out[20].value, 5);
  EXPECT_EQ(out[21].value, 63);
  EXPECT_EQ(out[22].value, 32);
  EXPECT_EQ(out[23].value, 0);
  for (int i = 0; i < 768; i++) ASSERT_EQ(DacTable()[i], palette[i] >> 2) << i;
}

// Virtual time moves only when the program waits, so each case starts the clock at a
// chosen time and leaves the status port to WaitSnow alone.
struct RetraceCase {
  // Both fields are absolute virtual times, in the units of kFrameUnits.
  uint64_t start;
  uint64_t returns_at;
};

class Retrace : public LibTest, public ::testing::WithParamInterface<RetraceCase> {};

// A retrace fills the first kRetraceUnits of each frame. A wait that begins inside one has to let
// it end and then meet the next, so even a start at 0 returns a whole frame later, at kFrameUnits.
TEST_P(Retrace, WaitSnowReturnsAtTheStartOfTheNextRetrace) {
  MachineSetVirtualTime(GetParam().start);
  WaitSnow();
  EXPECT_EQ(MachineNow(), GetParam().returns_at);
  EXPECT_EQ(MachineFrameCount(), GetParam().returns_at / kFrameUnits);
}

INSTANTIATE_TEST_SUITE_P(
    Palette, Retrace,
    ::testing::Values(RetraceCase{0, kFrameUnits},                  // retrace just begun
                      RetraceCase{kRetraceUnits / 2, kFrameUnits},  // in a retrace
                      RetraceCase{kFrameUnits + kRetraceUnits - 1, 2 * kFrameUnits},
                      RetraceCase{kFrameUnits / 2, kFrameUnits}));  // between two

// One file length and the result ReadPalette must give for it.
struct PaletteFileCase {
  const char* name;
  int size;  // -1: no file
  bool read;
};

class PaletteFile : public LibTest, public ::testing::WithParamInterface<PaletteFileCase> {};

TEST_P(PaletteFile, ReadsTheFirst768BytesOrNothing) {
  const std::string path = TestFilePath("stand.pal");
  // Byte i is 7 + i modulo 256, so a longer file begins with the same 768 bytes as the exact one.
  // The Missing case writes nothing, and no other case uses its path.
  if (GetParam().size >= 0) WriteTestFile(path, Counting(GetParam().size, 7));
  uint8_t palette[768];
  // A fill that makes a partial read visible: after a failure all 768 bytes must still be CCh,
  // even when the file is just one byte short.
  std::memset(palette, 0xCC, sizeof palette);
  EXPECT_EQ(ReadPalette(path.c_str(), palette), GetParam().read);
  if (GetParam().read) {
    const std::vector<uint8_t> expected = Counting(768, 7);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), palette));
  } else {
    EXPECT_TRUE(std::all_of(palette, palette + 768, [](uint8_t b) { return b == 0xCC; }));
  }
}

INSTANTIATE_TEST_SUITE_P(Palette, PaletteFile,
                         ::testing::Values(PaletteFileCase{"Missing", -1, false},
                                           PaletteFileCase{"Empty", 0, false},
                                           PaletteFileCase{"Short", 767, false},
                                           PaletteFileCase{"Exact", 768, true},
                                           PaletteFileCase{"Long", 2000, true}),
                         [](const ::testing::TestParamInfo<PaletteFileCase>& info) {
                           // The name becomes part of the test's name, and through TestFilePath
                           // part of the file's, which keeps the cases from sharing a file. It has
                           // to be unique and made of letters and digits.
                           return std::string(info.param.name);
                         });

TEST_F(Palette, DosStyleNameFindsTheFileIgnoringCase) {
  const std::string path = TestFilePath("stand.pal");
  WriteTestFile(path, Counting(768));
  std::string dos = path;
  const size_t slash = dos.rfind('/');
  // Only the part after the last slash is raised; the folders keep their case.
  for (size_t i = slash + 1; i < dos.size(); i++) dos[i] = static_cast<char>(std::toupper(dos[i]));
  uint8_t palette[768] = {};
  EXPECT_TRUE(ReadPalette(dos.c_str(), palette));
  EXPECT_EQ(palette[767], static_cast<uint8_t>(768));
}

}  // namespace
