// Mode set through the VBE queries, the choice of window and granularity, and the banked
// presentation of a Page.
#include <cstring>
#include <vector>

#include "lib/display.h"
#include "lib_fixture.h"
#include "platform/machine/bios.h"

using tov::Bank, tov::BANK_SIZE;

namespace {

// Drives the display code on a simulated machine and judges it by what it leaves there: traced
// interrupts and DOS memory calls, video memory and the clock. A test with its own settings gives
// them to Reset before InitVesaMode, which fills Bank and BANK_SIZE for the presents that follow.
// TraceStart stands right before the calls under test, so that earlier ones are not counted. The
// tests share this one picture, so those that compare pixels fill it first.
uint8_t g_page[640 * 480];

using Display = LibTest;

// A screen is 307200 bytes, four chunks of 64 KiB and a fifth of 45056 bytes, so a present needs
// window positions for chunks 0 to 4. Positions count in granularity units: chunk n goes to n <<
// gran_shift. With 4 KiB units the shift is 4 (64 >> 4 = 4), and chunk 3 sits at 3 << 4 = 48.
struct GranularityCase {
  uint16_t granularity_kb;
  int gran_shift;
  std::vector<int> first_present;  // chunk 0 needs no call: the cache holds 0
  std::vector<int> later_present;
};

class Granularity : public LibTest, public ::testing::WithParamInterface<GranularityCase> {};

TEST_P(Granularity, WindowPositionsOfFivePresents) {
  MachineSettings s;
  s.granularity_kb = GetParam().granularity_kb;
  Reset(s);
  InitVesaMode();
  EXPECT_EQ(Bank.GranShift, GetParam().gran_shift);
  TraceStart();
  Vram2Display(g_page);
  EXPECT_EQ(WindowCalls(), GetParam().first_present);
  // Each present leaves the window on chunk 4, so the next one has to move it back to 0 and makes
  // five calls instead of four. The second round shows that this repeats.
  for (int i = 0; i < 2; i++) {
    TraceStart();
    Vram2Display(g_page);
    EXPECT_EQ(WindowCalls(), GetParam().later_present);
  }
  TraceStart();
  Vram2DisplayAgain(g_page);  // the calls of a present, nothing copied
  EXPECT_EQ(WindowCalls(), GetParam().later_present);
  for (const TraceEvent& e : Events(TraceKind::Interrupt)) {
    EXPECT_EQ(e.regs.b.bh, 0);
    EXPECT_EQ(e.regs.b.bl, 0);  // window A: the only one there by default
  }
}

INSTANTIATE_TEST_SUITE_P(
    Display, Granularity,
    ::testing::Values(GranularityCase{64, 0, {1, 2, 3, 4}, {0, 1, 2, 3, 4}},
                      GranularityCase{32, 1, {2, 4, 6, 8}, {0, 2, 4, 6, 8}},
                      GranularityCase{4, 4, {16, 32, 48, 64}, {0, 16, 32, 48, 64}},
                      GranularityCase{1, 6, {64, 128, 192, 256}, {0, 64, 128, 192, 256}}));

// Attribute bits follow VBE: 1 the window exists, 2 readable, 4 writable. A window is chosen for a
// direction only with bit 1 and that direction's bit set, and B is preferred when both qualify.
// For 0x03 and 0x05, A can only be read and B only written, which gives write window 1 and read
// window 0.
struct WindowCase {
  uint8_t a, b;
  int write_window, read_window;
};

class WindowChoice : public LibTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowChoice, LaterTestsWin) {
  MachineSettings s;
  s.window_a_attributes = GetParam().a;
  s.window_b_attributes = GetParam().b;
  Reset(s);
  InitVesaMode();
  EXPECT_EQ(Bank.WriteWindow, GetParam().write_window);
  EXPECT_EQ(Bank.ReadWindow, GetParam().read_window);
  TraceStart();
  Vram2Display(g_page);
  // The presents must use the chosen write window in their calls, not just store it in Bank.
  for (const TraceEvent& e : Events(TraceKind::Interrupt)) {
    EXPECT_EQ(e.regs.b.bl, GetParam().write_window);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Display, WindowChoice,
    ::testing::Values(WindowCase{0x07, 0x00, 0, 0},    // A only
                      WindowCase{0x05, 0x00, 0, 0},    // A writable, not readable
                      WindowCase{0x07, 0x07, 1, 1},    // both: B
                      WindowCase{0x03, 0x05, 1, 0},    // A reads, B writes
                      WindowCase{0x06, 0x06, 0, 0}));  // neither present: the fields stay 0

TEST_F(Display, BankSizeIsTheWindowSize) {
  MachineSettings s;
  s.window_kb = 32;
  Reset(s);
  InitVesaMode();
  EXPECT_EQ(BANK_SIZE, 32 * 1024);
}

TEST_F(Display, PageBytesLandWhereTheChunksSay) {
  for (int granularity : {64, 4}) {
    MachineSettings s;
    s.granularity_kb = static_cast<uint16_t>(granularity);
    s.window_a_attributes = 0x07;
    s.window_b_attributes = 0x07;  // and through window B
    Reset(s);
    InitVesaMode();
    // The row number is added because i * 7 alone repeats every 256 bytes: all the 64 KiB chunks
    // would then look alike, and a chunk copied to the wrong bank would pass.
    for (int i = 0; i < 640 * 480; i++) g_page[i] = static_cast<uint8_t>(i * 7 + i / 640);
    // The first byte of chunk 1: 65536 = 102 * 640 + 256, so it belongs in row 102, column 256.
    g_page[65536] = 0xEE;
    g_page[640 * 480 - 1] = 0xDD;
    Vram2Display(g_page);
    const uint8_t* vm = VideoMemory();
    EXPECT_EQ(vm[102 * 640 + 256], 0xEE);
    EXPECT_EQ(vm[479 * 640 + 639], 0xDD);
    EXPECT_EQ(std::memcmp(vm, g_page, sizeof g_page), 0) << "granularity " << granularity;
    EXPECT_EQ(vm[640 * 480], 0) << "nothing beyond the screen";
  }
}

// Presenting again takes the bus time of a present and leaves the screen as it is.
TEST_F(Display, PresentingAgainTakesThePresentsBusTime) {
  MachineSettings s;
  s.video_bandwidth = 20000000;
  std::memset(g_page, 0x21, sizeof g_page);
  uint64_t took[2];
  for (int again = 0; again < 2; again++) {
    Reset(s);
    InitVesaMode();
    // The first present of either pass is a full one, since the repeat copies nothing and the
    // screen has to hold the picture already.
    for (int i = 0; i < 5; i++) i > 0 && again ? Vram2DisplayAgain(g_page) : Vram2Display(g_page);
    took[again] = MachineNow();
    EXPECT_EQ(std::memcmp(VideoMemory(), g_page, sizeof g_page), 0);
  }
  EXPECT_GT(took[0], 0u);
  EXPECT_EQ(took[1], took[0]);
}

TEST_F(Display, ClearScreenCoversTheScreenAndNothingMore) {
  InitVesaMode();
  std::memset(g_page, 0x55, sizeof g_page);
  Vram2Display(g_page);
  ClearScreen(9);
  const uint8_t* vm = VideoMemory();
  int wrong = 0;
  for (int i = 0; i < 640 * 480; i++) wrong += vm[i] != 9;
  EXPECT_EQ(wrong, 0);
  // The last bank is only partly screen, so a clear that filled whole banks would show here.
  EXPECT_EQ(vm[640 * 480], 0);
  EXPECT_EQ(vm[640 * 480 + 1000], 0);
}

TEST_F(Display, ModeSetAndBackToText) {
  TraceStart();
  InitVesaMode();
  EXPECT_TRUE(GraphicsModeSet());
  // Only the mode set counts here; the two VBE queries before it are traced as RealModeInterrupt.
  // The mode set is VBE function 4F02h with mode 101h, the way back is BIOS mode 3.
  std::vector<TraceEvent> calls = Events(TraceKind::Interrupt);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].regs.w.ax, 0x4F02);
  EXPECT_EQ(calls[0].regs.w.bx, 0x101);
  TraceStart();
  DestroyVesaMode();
  EXPECT_FALSE(GraphicsModeSet());
  calls = Events(TraceKind::Interrupt);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].regs.w.ax, 0x0003);
}

TEST_F(Display, QueriesGoThroughSeventeenParagraphBuffers) {
  TraceStart();
  InitVesaMode();
  const std::vector<TraceEvent> allocs = Events(TraceKind::DosAlloc);
  const std::vector<TraceEvent> frees = Events(TraceKind::DosFree);
  const std::vector<TraceEvent> queries = Events(TraceKind::RealModeInterrupt);
  ASSERT_EQ(allocs.size(), 2u);
  ASSERT_EQ(frees.size(), 2u);
  ASSERT_EQ(queries.size(), 2u);
  // 17 paragraphs are 272 bytes: a 256-byte VBE answer starting at offset 2, behind the word that
  // keeps the selector, would not fit in 16.
  for (const TraceEvent& a : allocs) EXPECT_EQ(a.regs.w.bx, 17);
  // The first block was released by the selector kept in its first word, so the second
  // allocation got the same block back.
  EXPECT_EQ(frees[0].regs.w.bx, frees[1].regs.w.bx);
  EXPECT_EQ(queries[0].call.es, queries[1].call.es);
  EXPECT_NE(queries[0].call.es, 0);
  const uint16_t expected_ax[2] = {0x4F00, 0x4F01};
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(queries[i].intno, 0x10);
    EXPECT_EQ(queries[i].call.eax, expected_ax[i]);
    EXPECT_EQ(queries[i].call.edi, 2u);
  }
  EXPECT_EQ(queries[1].call.ecx, 0x101u);
}

TEST_F(Display, Int386xemulPassesSixteenBitRegisters) {
  uint16_t segment = 0, selector = 0;
  ASSERT_TRUE(DpmiAllocDosMemory(17, &segment, &selector));
  CpuRegs in{};
  // The upper halves are filled with junk to show that only the low 16 bits reach the real-mode
  // call.
  in.d.eax = 0xDEAD4F00;
  in.d.ebx = 0x12340000;
  in.d.ecx = 0xFFFF0001;
  in.d.edx = 0x00010002;
  in.d.esi = 0x80000003;
  in.d.edi = 0x77770002;
  CpuRegs out{};
  out.d.eax = 0xAAAA0000;
  out.d.cflag = 0x5A5A;
  CpuSegs segs{segment, 0x11, 0x22, 0x33, 0x44, 0x55};
  TraceStart();
  int386xemul(0x10, &in, &out, &segs);
  const std::vector<TraceEvent> q = Events(TraceKind::RealModeInterrupt);
  ASSERT_EQ(q.size(), 1u);
  const RealModeCall& c = q[0].call;
  EXPECT_EQ(c.eax, 0x4F00u);
  EXPECT_EQ(c.ebx, 0u);
  EXPECT_EQ(c.ecx, 1u);
  EXPECT_EQ(c.edx, 2u);
  EXPECT_EQ(c.esi, 3u);
  EXPECT_EQ(c.edi, 2u);
  EXPECT_EQ(c.ebp, 0u);
  EXPECT_EQ(c.es, segment);
  EXPECT_EQ(c.ds, 0x33);
  // The OR is zero only if every field is, so the 0x11, 0x22, 0x44 and 0x55 given in segs must not
  // get through; of the segment values only es and ds do.
  EXPECT_EQ(c.fs | c.gs | c.flags | c.ss | c.sp | c.cs | c.ip, 0);
  EXPECT_EQ(out.w.ax, 0x004F);
  EXPECT_EQ(out.w.ax_hi, 0xAAAA) << "upper halves of the output stay";
  EXPECT_EQ(out.w.di, 2);
  EXPECT_EQ(out.d.cflag, 0x5A5Au);
  EXPECT_EQ(segs.es, segment);
  EXPECT_EQ(std::memcmp(LinearAddress(segment * 16u + 2), "VESA", 4), 0);
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct FailureCase {
  const char* name;
  MachineSettings settings;
};

MachineSettings With(void (*change)(MachineSettings&)) {
  MachineSettings s;
  change(s);
  return s;
}

class DisplayFailure : public LibTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DisplayFailure, EndsWithMinusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Reset runs inside the statement so that the child process, the one that exits, has the
  // settings. An exit code of -1 is seen as its low 8 bits, 255.
  EXPECT_EXIT(
      {
        Reset(GetParam().settings);
        InitVesaMode();
      },
      ::testing::ExitedWithCode(255), "");
}

// Shifting 64 right by 0 to 6 gives 64, 32, 16, 8, 4, 2 and 1, so granularities of 3, 0 and 128
// match no shift.
INSTANTIATE_TEST_SUITE_P(
    Display, DisplayFailure,
    ::testing::Values(
        FailureCase{"NoVbe", With([](MachineSettings& s) { s.vesa = false; })},
        FailureCase{"ModeRefused", With([](MachineSettings& s) { s.refuse_mode = true; })},
        FailureCase{"Granularity3", With([](MachineSettings& s) { s.granularity_kb = 3; })},
        FailureCase{"Granularity0", With([](MachineSettings& s) { s.granularity_kb = 0; })},
        FailureCase{"Granularity128", With([](MachineSettings& s) { s.granularity_kb = 128; })},
        FailureCase{"NoDosMemory", With([](MachineSettings& s) { s.dos_memory = false; })}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
