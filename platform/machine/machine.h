// The emulated PC as a whole: its settings, its clock, how a program ends, the trace of
// device accesses, and the feeds through which a backend (or a test) brings input in and
// reads the picture out.
#pragma once
#include <cstdint>
#include "platform/machine/regs.h"

// ---- settings and life cycle ----
struct MachineSettings {
  bool vesa = true;            // controller information starts with "VESA"
  bool refuse_mode = false;    // VBE 4F02h answers AH = 1
  bool mouse = true;           // a mouse driver answers the reset
  bool dos_memory = true;      // DPMI 0100h can allocate blocks
  uint8_t window_a_attributes = 0x07;  // bit 0 present, 1 readable, 2 writable
  uint8_t window_b_attributes = 0x00;
  uint16_t granularity_kb = 64;
  uint16_t window_kb = 64;
};

// Starts the machine with the backend the environment names (TARNEK_VIDEO, TARNEK_SCRIPT,
// TARNEK_NOMOUSE, TARNEK_NOVESA). Exits with status 2 on a bad script. The programs call
// this once, before anything else (platform/machine/autostart.cpp does it for them).
void MachineStartFromEnvironment();

// Tests: every device back to its power-on state, with these settings, on the headless
// backend with a virtual clock at 0 and no script.
void MachineReset(const MachineSettings& settings);
const MachineSettings& MachineCurrentSettings();

// Ends the program: closes the backend, then the process exits with `status`
// (-1 becomes 255). Does not return.
[[noreturn]] void MachineExit(int status);

// ---- clock ----
// Machine time in units of 1 / (1200 * 1193182) s: a display frame (1/60 s) is
// 23863640 units, its retrace (the first 1/20 of the frame) 1193182 units, a timer
// tick divisor * 1200 units.
constexpr uint64_t kUnitsPerSecond = 1200ull * 1193182ull;
constexpr uint64_t kFrameUnits = kUnitsPerSecond / 60;
constexpr uint64_t kRetraceUnits = kFrameUnits / 20;
constexpr uint64_t kMillisecondUnits = kUnitsPerSecond / 1000;
uint64_t MachineNow();
uint64_t MachineFrameCount();   // starts of vertical retrace since the machine started

// ---- trace of device accesses, for tests ----
enum class TraceKind : uint8_t { PortIn, PortOut, Interrupt, RealModeInterrupt, DosAlloc, DosFree };
struct TraceEvent {
  TraceKind kind;
  uint8_t intno;        // Interrupt, RealModeInterrupt
  uint16_t port;        // PortIn, PortOut
  uint8_t value;        // PortIn (value read), PortOut (value written)
  CpuRegs regs;         // Interrupt: registers as passed in
  RealModeCall call;    // RealModeInterrupt: structure as passed in
};
void TraceStart();      // clears and starts recording (up to 4 million events)
void TraceStop();
int TraceCount();
const TraceEvent& TraceAt(int index);

// ---- input feeds (backends and tests) ----
void FeedMousePixel(int x, int y);      // driver position 8x, 8y, kept within its range
void FeedMouseButton(int button, bool down);  // button 0 left, 1 right
void FeedKeyboardByte(uint8_t code);    // queued for port 60h, one byte per IRQ 1
void FeedConsoleKey(uint8_t key);       // straight into the console's key queue

// ---- picture out (backends and tests) ----
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr uint32_t kVideoMemorySize = 1024 * 1024;
const uint8_t* VideoMemory();           // kVideoMemorySize bytes; the screen is the first 307200
const uint8_t* DacTable();              // 768 bytes, 6-bit red, green, blue per entry
bool GraphicsModeSet();                 // mode 101h set and not yet back in text mode
// Writes what the screen shows now: `.png` as an RGB PNG (v * 255 / 63), any other name
// as 307200 palette indices followed by the 768 DAC bytes. Returns false on failure.
bool WriteScreenshot(const char* file_name);
