// Interrupt services of the emulated PC: video BIOS (INT 10h), mouse driver (INT 33h)
// and the extender's DPMI services (INT 31h).
#pragma once
#include <cstdint>
#include "platform/machine/regs.h"

// Mode 101h: 640x480, one byte a pixel, rows one after another.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kScreenBytes = kScreenWidth * kScreenHeight;
// The DAC: 256 entries of red, green and blue, 6 bits each; shown on an 8-bit display as
// v * 255 / 63.
constexpr int kDacBytes = 256 * 3;
constexpr uint8_t DacTo8Bit(uint8_t v) { return static_cast<uint8_t>((v & 63u) * 255u / 63u); }

// A plain protected-mode interrupt call: INT 10h (VBE 4F02h set mode, 4F05h window
// position, AX=3 text mode) and INT 33h (mouse functions 0, 1, 2, 3, 4, 7, 8, 0Fh).
// Registers are read from and written back to *regs.
void MachineInterrupt(uint8_t intno, CpuRegs* regs);

// DPMI 0100h: allocates a DOS memory block of `paragraphs` 16-byte units in the
// emulated first megabyte. Returns false (carry set) when no block can be had.
[[nodiscard]] bool DpmiAllocDosMemory(uint16_t paragraphs, uint16_t* segment, uint16_t* selector);
// DPMI 0101h: releases the block of that selector.
void DpmiFreeDosMemory(uint16_t selector);
// DPMI 0300h: runs real-mode interrupt `intno` with the registers of *call and writes
// the resulting registers back into it. Real-mode buffers are addressed by segment:offset
// in the emulated first megabyte (VBE 4F00h and 4F01h fill them).
void DpmiRealModeInterrupt(uint8_t intno, RealModeCall* call);

// Tells the machine that `bytes` were just written through the video window. With a
// video bandwidth set (MachineSettings), writes take that long in machine time: the
// program may run up to a frame ahead of them, then waits until they have drained.
void VideoWindowWritten(uint32_t bytes);
// The same for a copy of `bytes` into the window of which only bytes [first, end) differ
// from what was there (first == end: none did): the bus time is that of all `bytes`, and
// only [first, end) is shown anew; the window's hand-out before the copy counts as
// written by it and nothing else.
void VideoWindowCopied(uint32_t bytes, uint32_t first, uint32_t end);
// Moves on with every change to the picture the machine is told of or makes itself: a
// copy into the video window (VideoWindowWritten, or a VideoWindowCopied that changed
// something), a handed-out window taken as written, a mode set, a DAC entry written, a
// reset. Never goes back.
uint64_t VideoChangeCount();
// A window handed out since the presenter's last look that no copy told of yet: it may
// have been written, and the next look marks it.
bool VideoWritesPending();

// Pointer to linear address `linear` of the emulated first megabyte. The 64 KB from
// 0xA0000 are the video window: a pointer straight into video memory at the window's
// position times its granularity, valid until the window moves.
uint8_t* LinearAddress(uint32_t linear);
