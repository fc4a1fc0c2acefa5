// Display mode 101h through the VESA BIOS, and presentation of a Page through the
// movable 64 KB video window at A0000h.
#include "lib/display.h"

#include <algorithm>
#include <cstring>

#include "platform/machine/bios.h"
#include "platform/machine/exit.h"

namespace tov {
BankInfo Bank;
int32_t BANK_SIZE = 65536;
}  // namespace tov

using tov::Bank, tov::BANK_SIZE;

namespace {

constexpr uint32_t kWindowAddress = 0xA0000;
constexpr uint32_t kChunkSize = 65536;
constexpr int kChunks = 5;                  // four of 65536 bytes, the fifth of 45056
constexpr uint16_t kBufferParagraphs = 17;  // 272 bytes: selector word + 270-byte buffer
constexpr uint16_t kBufferOffset = 2;
constexpr uint16_t kVesaMode = 0x101;

uint32_t ChunkLength(int k) {
  return k == kChunks - 1 ? kScreenBytes - (kChunks - 1) * kChunkSize : kChunkSize;
}

void SetTextMode() {
  CpuRegs r{};
  r.w.ax = 0x0003;
  MachineInterrupt(0x10, &r);
}

[[noreturn]] void VesaFailed() {
  SetTextMode();
  MachineExit(-1);
}

// A real-mode buffer: a DOS block of 17 paragraphs whose first word holds its own
// selector; the buffer proper starts at byte 2. Returns the buffer, or null.
uint8_t* AllocRealBuffer(uint16_t* segment) {
  uint16_t selector = 0;
  if (!DpmiAllocDosMemory(kBufferParagraphs, segment, &selector)) return nullptr;
  uint8_t* block = LinearAddress(uint32_t{*segment} * 16);
  block[0] = static_cast<uint8_t>(selector);
  block[1] = static_cast<uint8_t>(selector >> 8);
  return block + kBufferOffset;
}

void FreeRealBuffer(const uint8_t* buffer) {
  const uint16_t selector = static_cast<uint16_t>(buffer[-2] | buffer[-1] << 8);
  DpmiFreeDosMemory(selector);
}

// Copies `bytes` from `from` to `to` in blocks, leaving alone the blocks that hold the same
// bytes already: a picture that did not change is read, never stored again. Tells the
// machine which part changed.
void CopyChanged(uint8_t* to, const uint8_t* from, uint32_t bytes) {
  constexpr uint32_t kBlock = 2048;
  uint32_t first = bytes, end = 0;
  for (uint32_t at = 0; at < bytes; at += kBlock) {
    const uint32_t n = bytes - at < kBlock ? bytes - at : kBlock;
    if (std::memcmp(to + at, from + at, n) == 0) continue;
    std::memcpy(to + at, from + at, n);
    first = std::min(first, at);
    end = at + n;
  }
  VideoWindowCopied(bytes, first < end ? first : 0, first < end ? end : 0);
}

uint16_t LittleEndian16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The segment registers of the program. The emulated extender runs the program flat,
// with every segment register at the data selector 0.
CpuSegs CurrentSegments() { return CpuSegs{}; }

// Runs a VBE query that fills a block at ES:DI = segment:2. Returns the block or null.
uint8_t* VbeQuery(uint16_t ax, uint16_t cx, CpuSegs* segs) {
  uint16_t segment = 0;
  uint8_t* buffer = AllocRealBuffer(&segment);
  if (!buffer) return nullptr;
  CpuRegs r{};
  r.w.ax = ax;
  r.w.cx = cx;
  r.w.di = kBufferOffset;
  segs->es = segment;
  int386xemul(0x10, &r, &r, segs);
  return buffer;
}

void ChooseWindows(uint8_t a, uint8_t b) {
  if ((a & 3) == 3) Bank.ReadWindow = 0;
  if ((a & 5) == 5) Bank.WriteWindow = 0;
  if ((b & 3) == 3) Bank.ReadWindow = 1;
  if ((b & 5) == 5) Bank.WriteWindow = 1;
}

// The smallest shift s with 64 >> s == the granularity in KB; -1 when there is none.
int FindGranShift(uint16_t granularity_kb) {
  for (int s = 0; s <= 6; s++) {
    if ((64 >> s) == granularity_kb) return s;
  }
  return -1;
}

// Moves the write window to chunk k, unless the cache says it is already there.
void WindowSwitch(int k) {
  const int32_t p = k << Bank.GranShift;
  if (p == Bank.WindowPos[Bank.WriteWindow]) return;
  Bank.WindowPos[Bank.WriteWindow] = p;
  CpuRegs r{};
  r.w.ax = 0x4F05;
  r.b.bh = 0;
  r.b.bl = static_cast<uint8_t>(Bank.WriteWindow);
  r.w.dx = static_cast<uint16_t>(p);
  MachineInterrupt(0x10, &r);
}

}  // namespace

void int386xemul(int intno, CpuRegs* in, CpuRegs* out, CpuSegs* segs) {
  RealModeCall call;
  std::memset(&call, 0, sizeof call);
  call.eax = in->w.ax;
  call.ebx = in->w.bx;
  call.ecx = in->w.cx;
  call.edx = in->w.dx;
  call.esi = in->w.si;
  call.edi = in->w.di;
  call.es = segs->es;
  call.ds = segs->ds;
  DpmiRealModeInterrupt(static_cast<uint8_t>(intno), &call);
  out->w.ax = static_cast<uint16_t>(call.eax);
  out->w.bx = static_cast<uint16_t>(call.ebx);
  out->w.cx = static_cast<uint16_t>(call.ecx);
  out->w.dx = static_cast<uint16_t>(call.edx);
  out->w.si = static_cast<uint16_t>(call.esi);
  out->w.di = static_cast<uint16_t>(call.edi);
}

void InitVesaMode() {
  CpuSegs segs = CurrentSegments();
  const uint8_t* info = VbeQuery(0x4F00, 0, &segs);
  if (!info || std::memcmp(info, "VESA", 4) != 0) VesaFailed();
  FreeRealBuffer(info);

  const uint8_t* mode = VbeQuery(0x4F01, kVesaMode, &segs);
  if (!mode) VesaFailed();
  ChooseWindows(mode[2], mode[3]);
  const int shift = FindGranShift(LittleEndian16(mode + 4));
  BANK_SIZE = int32_t{LittleEndian16(mode + 6)} * 1024;
  FreeRealBuffer(mode);
  if (shift < 0) VesaFailed();
  Bank.GranShift = shift;

  CpuRegs r{};
  r.w.ax = 0x4F02;
  r.w.bx = kVesaMode;
  MachineInterrupt(0x10, &r);
  if (r.b.ah == 1) VesaFailed();
}

void DestroyVesaMode() { SetTextMode(); }

namespace {

uint64_t ShownChanges = UINT64_MAX;  // VideoChangeCount just after the last present

}  // namespace

void Vram2Display(const uint8_t* page) {
  for (int k = 0; k < kChunks; k++) {
    WindowSwitch(k);
    CopyChanged(LinearAddress(kWindowAddress), page + k * kChunkSize, ChunkLength(k));
  }
  ShownChanges = VideoChangeCount();
}

bool ScreenUnchanged() { return VideoChangeCount() == ShownChanges && !VideoWritesPending(); }

void Vram2DisplayAgain(const uint8_t* page) {
  if (!ScreenUnchanged()) return Vram2Display(page);
  for (int k = 0; k < kChunks; k++) {
    WindowSwitch(k);
    (void)LinearAddress(kWindowAddress);  // the window is handed out, as for a copy
    VideoWindowCopied(ChunkLength(k), 0, 0);
  }
}

void ClearScreen(uint8_t color) {
  for (int k = 0; k < kChunks; k++) {
    WindowSwitch(k);
    std::memset(LinearAddress(kWindowAddress), color, ChunkLength(k));
    VideoWindowWritten(ChunkLength(k));
  }
}
