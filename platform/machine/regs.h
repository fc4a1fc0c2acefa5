// Register records of the emulated PC: what a program hands to an interrupt call.
#pragma once
#include <cstdint>

// General registers as 32-bit words, their 16-bit low halves and their bytes.
union CpuRegs {
  struct {
    uint32_t eax, ebx, ecx, edx, esi, edi, cflag;
  } d;
  struct {
    uint16_t ax, ax_hi, bx, bx_hi, cx, cx_hi, dx, dx_hi, si, si_hi, di, di_hi;
    uint32_t cflag;
  } w;
  struct {
    uint8_t al, ah, ax_b2, ax_b3, bl, bh, bx_b2, bx_b3, cl, ch, cx_b2, cx_b3, dl, dh, dx_b2, dx_b3;
  } b;
};
static_assert(sizeof(CpuRegs) == 28);

// Segment registers, in this order.
struct CpuSegs {
  uint16_t es, cs, ss, ds, fs, gs;
};
static_assert(sizeof(CpuSegs) == 12);

// The 50-byte call structure of the DPMI real-mode interrupt service (function 0300h).
#pragma pack(push, 1)
struct RealModeCall {
  uint32_t edi, esi, ebp, reserved, ebx, edx, ecx, eax;
  uint16_t flags, es, ds, fs, gs, ip, cs, sp, ss;
};
#pragma pack(pop)
static_assert(sizeof(RealModeCall) == 50);
