// Video BIOS: the two VBE information blocks, mode set, and the window into video memory.
#include <cstring>
#include "machine_fixture.h"

namespace {

// Joins the bytes one at a time, so the block's fields can sit at any alignment and the host's
// byte order doesn't matter: bytes 01h 01h give 0x101.
uint16_t LittleEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

class VideoTest : public MachineTest {
 protected:
  // Runs a buffer call through the real-mode interrupt service into a fresh DOS block.
  uint8_t* Query(uint16_t ax, uint16_t cx, uint16_t* ax_out) {
    // 17 paragraphs are 272 bytes, so a 256-byte block still fits from offset 2. Nothing here
    // frees the memory, which keeps the returned pointer usable for the test's reads.
    uint16_t segment = 0, selector = 0;
    EXPECT_TRUE(DpmiAllocDosMemory(17, &segment, &selector));
    RealModeCall call{};
    call.eax = ax;
    call.ecx = cx;
    call.es = segment;
    // A nonzero offset shows that the service honours DI as well as ES; the address returned below
    // adds the same 2.
    call.edi = 2;
    DpmiRealModeInterrupt(0x10, &call);
    *ax_out = static_cast<uint16_t>(call.eax);
    return LinearAddress(segment * 16u + 2);
  }
};

TEST_F(VideoTest, ControllerInfoStartsWithVesa) {
  uint16_t ax = 0;
  const uint8_t* block = Query(0x4F00, 0, &ax);
  EXPECT_EQ(ax, 0x004F);
  EXPECT_EQ(std::memcmp(block, "VESA", 4), 0);
  EXPECT_EQ(LittleEndian16(block + 18), 16);  // 1 MB in 64 KB blocks
  // The mode list is a real-mode far pointer, offset at 14 and segment at 16, so its linear
  // address is segment * 16 + offset. FFFFh ends the list after its single mode.
  const uint8_t* modes =
      LinearAddress(LittleEndian16(block + 16) * 16u + LittleEndian16(block + 14));
  EXPECT_EQ(LittleEndian16(modes), 0x101);
  EXPECT_EQ(LittleEndian16(modes + 2), 0xFFFF);
}

TEST_F(VideoTest, WithoutVbeTheBlockStaysBlankAndAxUnchanged) {
  MachineSettings s;
  s.vesa = false;
  Reset(s);
  uint16_t ax = 0;
  const uint8_t* block = Query(0x4F00, 0, &ax);
  // With AX still 4F00h, AL is not 4Fh, which is how a caller tells that VBE is absent.
  EXPECT_EQ(ax, 0x4F00);
  EXPECT_NE(std::memcmp(block, "VESA", 4), 0);
}

TEST_F(VideoTest, ModeInfoCarriesTheSettings) {
  MachineSettings s;
  // The two windows get different attributes so that swapped fields would fail the checks.
  s.window_a_attributes = 0x03;
  s.window_b_attributes = 0x05;
  s.granularity_kb = 4;
  s.window_kb = 64;
  Reset(s);
  uint16_t ax = 0;
  const uint8_t* block = Query(0x4F01, 0x101, &ax);
  EXPECT_EQ(ax, 0x004F);
  EXPECT_EQ(block[2], 0x03);
  EXPECT_EQ(block[3], 0x05);
  EXPECT_EQ(LittleEndian16(block + 4), 4);
  EXPECT_EQ(LittleEndian16(block + 6), 64);
  EXPECT_EQ(LittleEndian16(block + 8), 0xA000);
  EXPECT_EQ(LittleEndian16(block + 18), 640);
  EXPECT_EQ(LittleEndian16(block + 20), 480);
  EXPECT_EQ(block[25], 8);
  // An unoffered mode answers AL = 4Fh, function known, with AH = 1, call failed.
  Query(0x4F01, 0x103, &ax);
  EXPECT_EQ(ax, 0x014F);
}

TEST_F(VideoTest, SetModeClearsVideoMemoryUnlessBit15) {
  EXPECT_EQ(Call(0x10, 0x4F02, 0x101).w.ax, 0x004F);
  EXPECT_TRUE(GraphicsModeSet());
  LinearAddress(0xA0000)[5] = 9;
  // 8101h is mode 101h with bit 15 set. The byte has to survive this call first, so that the plain
  // mode set after it is what clears it.
  Call(0x10, 0x4F02, 0x8101);
  EXPECT_EQ(VideoMemory()[5], 9);
  Call(0x10, 0x4F02, 0x101);
  EXPECT_EQ(VideoMemory()[5], 0);
  Call(0x10, 0x0003);
  EXPECT_FALSE(GraphicsModeSet());
}

TEST_F(VideoTest, RefusedModeSetAnswersAhOne) {
  MachineSettings s;
  s.refuse_mode = true;
  Reset(s);
  EXPECT_EQ(Call(0x10, 0x4F02, 0x101).b.ah, 1);
  EXPECT_FALSE(GraphicsModeSet());
}

// The offset is position * granularity: position 17 at 4 KB gives 17 * 4096 = 0x11000. Only the
// last case gives window B attributes and moves it instead of window A.
struct WindowCase {
  uint16_t granularity_kb;
  uint8_t b_attributes;
  uint8_t window;  // the window the position is set for
  uint16_t position;
  uint32_t offset;  // where in video memory A0000h then points
};

class WindowMapping : public VideoTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowMapping, PointsStraightIntoVideoMemory) {
  const WindowCase& c = GetParam();
  MachineSettings s;
  s.granularity_kb = c.granularity_kb;
  s.window_b_attributes = c.b_attributes;
  Reset(s);
  Call(0x10, 0x4F02, 0x101);
  EXPECT_EQ(Call(0x10, 0x4F05, c.window, 0, c.position).w.ax, 0x004F);
  // Both ends of the 64 KB window are checked, then a write through it must appear in video memory
  // with no copy step between.
  EXPECT_EQ(LinearAddress(0xA0000), VideoMemory() + c.offset);
  EXPECT_EQ(LinearAddress(0xAFFFF), VideoMemory() + c.offset + 0xFFFF);
  LinearAddress(0xA0000)[1] = 0x5A;
  EXPECT_EQ(VideoMemory()[c.offset + 1], 0x5A);
}

INSTANTIATE_TEST_SUITE_P(
    Granularities, WindowMapping,
    ::testing::Values(WindowCase{64, 0, 0, 1, 0x10000}, WindowCase{64, 0, 0, 4, 0x40000},
                      WindowCase{4, 0, 0, 16, 0x10000}, WindowCase{4, 0, 0, 17, 0x11000},
                      WindowCase{4, 0, 0, 64, 0x40000}, WindowCase{64, 7, 1, 3, 0x30000}));

TEST_F(VideoTest, WindowPositionPastVideoMemoryIsRefused) {
  Call(0x10, 0x4F02, 0x101);
  // Position 15 covers 960 KB to 1 MB; 16 would start at the very end. The refused call must leave
  // the window at 15, as the pointer and the position read back both show.
  EXPECT_EQ(Call(0x10, 0x4F05, 0, 0, 15).w.ax, 0x004F);  // the last 64 KB
  EXPECT_EQ(Call(0x10, 0x4F05, 0, 0, 16).w.ax, 0x014F);
  EXPECT_EQ(LinearAddress(0xA0000), VideoMemory() + 15 * 0x10000);
  EXPECT_EQ(Call(0x10, 0x4F05, 1, 0, 0).w.ax, 0x014F);  // window B absent
  EXPECT_EQ(Call(0x10, 0x4F05, 0x100, 0, 0).w.dx, 15);  // get position
}

TEST_F(VideoTest, LowMemoryOutsideTheWindowIsPlainMemory) {
  *LinearAddress(0x9FFFF) = 0x33;
  EXPECT_EQ(*LinearAddress(0x9FFFF), 0x33);
  // The window is not contiguous with the memory below it, so a pointer can't be carried across
  // A0000h; ask LinearAddress again. Beyond the window, B0000h lies in the same array as low
  // memory.
  EXPECT_NE(LinearAddress(0x9FFFF) + 1, LinearAddress(0xA0000));
  EXPECT_EQ(LinearAddress(0xB0000), LinearAddress(0x10000) + 0xA0000);
  EXPECT_EQ(LinearAddress(0x100000), nullptr);
}

TEST_F(VideoTest, DosBlocksAreDistinctFreedAndRefusedWhenSwitchedOff) {
  uint16_t seg1 = 0, sel1 = 0, seg2 = 0, sel2 = 0, seg3 = 0, sel3 = 0;
  ASSERT_TRUE(DpmiAllocDosMemory(17, &seg1, &sel1));
  ASSERT_TRUE(DpmiAllocDosMemory(17, &seg2, &sel2));
  EXPECT_NE(sel1, sel2);
  EXPECT_GE(seg2, seg1 + 17);
  // Blocks are freed by selector, not segment. The next request of equal size must get the first
  // block's segment back, though the second block is still held.
  DpmiFreeDosMemory(sel1);
  ASSERT_TRUE(DpmiAllocDosMemory(17, &seg3, &sel3));
  EXPECT_EQ(seg3, seg1);
  EXPECT_FALSE(DpmiAllocDosMemory(0xFFFF, &seg3, &sel3));  // more than the megabyte holds
  MachineSettings s;
  s.dos_memory = false;
  Reset(s);
  EXPECT_FALSE(DpmiAllocDosMemory(17, &seg1, &sel1));
}

TEST_F(VideoTest, TraceRecordsCallsAndPorts) {
  TraceStart();
  Call(0x10, 0x4F05, 0, 0, 2);
  PortOut(0x3C8, 7);
  TraceStop();
  // Written after the stop, so it must not be recorded: the count stays at 2, one interrupt and
  // one port write, in the order they were made.
  PortOut(0x3C8, 8);
  ASSERT_EQ(TraceCount(), 2);
  EXPECT_EQ(TraceAt(0).kind, TraceKind::Interrupt);
  EXPECT_EQ(TraceAt(0).intno, 0x10);
  EXPECT_EQ(TraceAt(0).regs.w.dx, 2);
  EXPECT_EQ(TraceAt(1).kind, TraceKind::PortOut);
  EXPECT_EQ(TraceAt(1).port, 0x3C8);
  EXPECT_EQ(TraceAt(1).value, 7);
}

}  // namespace
