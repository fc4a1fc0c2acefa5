// The extender's DPMI services: DOS memory blocks in the emulated first megabyte
// (between 10000h and A0000h), and the real-mode interrupt call.
#include <cstring>
#include "platform/machine/bios.h"
#include "platform/machine/devices.h"

namespace {

constexpr int kMaxBlocks = 64;
constexpr uint32_t kFirstSegment = 0x1000;
constexpr uint32_t kEndSegment = 0xA000;
constexpr uint16_t kFirstSelector = 0x0100;

struct DosBlock {
  bool used;
  uint16_t segment;
  uint16_t paragraphs;
};

DosBlock g_blocks[kMaxBlocks];

// Slot 0 has selector 0x0100, slot 2 has 0x0110 and the last, 63, has 0x02F8. DpmiFreeDosMemory
// finds a block by the same formula.
uint16_t SelectorOf(int index) { return static_cast<uint16_t>(kFirstSelector + index * 8); }

// Both ranges exclude their end, so blocks that only touch do not overlap. The sums are 32-bit so
// that they cannot wrap at 0x10000.
bool Overlaps(uint32_t segment, uint32_t paragraphs) {
  for (const DosBlock& b : g_blocks) {
    if (b.used && segment < uint32_t{b.segment} + b.paragraphs &&
        b.segment < segment + paragraphs) {
      return true;
    }
  }
  return false;
}

// First fit: the lowest segment, at the start of the area or just past a block, that is free.
uint32_t FindRoom(uint32_t paragraphs) {
  // kEndSegment doubles as the answer for no room. No real result can equal it, because a block of
  // at least one paragraph must end by there.
  uint32_t best = kEndSegment;
  auto consider = [&](uint32_t segment) {
    if (segment + paragraphs <= kEndSegment && segment < best && !Overlaps(segment, paragraphs)) {
      best = segment;
    }
  };
  consider(kFirstSegment);
  // With blocks at 0x1000 and 0x1030 of 0x20 paragraphs each, a request for 0x10 gets 0x1020,
  // while one for 0x20 overlaps the second block there and gets 0x1050.
  for (const DosBlock& b : g_blocks) {
    if (b.used) consider(uint32_t{b.segment} + b.paragraphs);
  }
  return best;
}

}  // namespace

void DpmiReset() { std::memset(g_blocks, 0, sizeof g_blocks); }

bool DpmiAllocDosMemory(uint16_t paragraphs, uint16_t* segment, uint16_t* selector) {
  TraceDos(TraceKind::DosAlloc, paragraphs, 0);
  // A refusal leaves *segment and *selector untouched, here and below.
  if (!MachineCurrentSettings().dos_memory || paragraphs == 0) return false;
  int index = 0;
  while (index < kMaxBlocks && g_blocks[index].used) ++index;
  if (index == kMaxBlocks) return false;
  const uint32_t found = FindRoom(paragraphs);
  if (found == kEndSegment) return false;
  g_blocks[index] = {true, static_cast<uint16_t>(found), paragraphs};
  std::memset(LowMemory() + found * 16, 0, paragraphs * 16u);
  *segment = static_cast<uint16_t>(found);
  *selector = SelectorOf(index);
  return true;
}

void DpmiFreeDosMemory(uint16_t selector) {
  TraceDos(TraceKind::DosFree, selector, 0);
  for (int i = 0; i < kMaxBlocks; ++i) {
    // An unknown selector releases nothing. The bytes stay as they are until an allocation clears
    // them.
    if (SelectorOf(i) == selector) g_blocks[i].used = false;
  }
}

void DpmiRealModeInterrupt(uint8_t intno, RealModeCall* call) {
  TraceRealModeInterrupt(intno, *call);
  if (intno != 0x10) return;
  uint16_t ax = static_cast<uint16_t>(call->eax), bx = static_cast<uint16_t>(call->ebx);
  uint16_t cx = static_cast<uint16_t>(call->ecx), dx = static_cast<uint16_t>(call->edx);
  // ES:DI, when a whole 256-byte block fits below the video window.
  const uint32_t linear = uint32_t{call->es} * 16 + static_cast<uint16_t>(call->edi);
  // ES 9FF0h with DI 0 ends exactly at A0000h and still fits; with DI 1 the video BIOS gets a null
  // buffer.
  uint8_t* buffer = linear + 256 <= 0xA0000 ? LowMemory() + linear : nullptr;
  VideoBios(&ax, &bx, &cx, &dx, buffer);
  // The video BIOS works on 16-bit registers, so the upper halves keep what the caller put there.
  call->eax = (call->eax & 0xFFFF0000u) | ax;
  call->ebx = (call->ebx & 0xFFFF0000u) | bx;
  call->ecx = (call->ecx & 0xFFFF0000u) | cx;
  call->edx = (call->edx & 0xFFFF0000u) | dx;
}
