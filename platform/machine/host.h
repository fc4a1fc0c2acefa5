// The emulated PC seen from the host: its settings and reset, its clock, the trace of
// device accesses, and the feeds through which a backend (or a test) brings input in and
// reads the picture out. Programs on the machine use the program-facing headers instead
// (bios.h, ports.h, interrupts.h, console.h, hostfile.h, exit.h, regs.h).
#pragma once
#include <cstdint>
#include "platform/machine/bios.h"
#include "platform/machine/regs.h"

// ---- settings and life cycle ----
struct MachineSettings {
  bool vesa = true;                    // controller information starts with "VESA"
  bool refuse_mode = false;            // VBE 4F02h answers AH = 1
  bool mouse = true;                   // a mouse driver answers the reset
  bool dos_memory = true;              // DPMI 0100h can allocate blocks
  uint8_t window_a_attributes = 0x07;  // bit 0 present, 1 readable, 2 writable
  uint8_t window_b_attributes = 0x00;
  uint16_t granularity_kb = 64;
  uint16_t window_kb = 64;
  uint32_t video_bandwidth = 0;  // bytes a second writes to video memory take; 0 unlimited
  // Host additions, invisible to a program that polls like a real one:
  bool click_latch = false;     // a button change shows only after the previous state
                                // was shown for two frames (no click too short to see)
  bool host_shortcuts = false;  // a window takes the undo and redo keys for the host
  bool drop_typeahead = false;  // keys typed before the press that opened an entry drop
};

// Every device back to its power-on state, with these settings, on a virtual clock at 0
// with no backend input (what tests start from; programs start through PlatformStart of
// platform/start.h, which calls this first).
void MachineReset(const MachineSettings& settings);
const MachineSettings& MachineCurrentSettings();
// Adds a function every later MachineReset calls after the devices: host-side state that
// belongs to one run (an input script) goes with the machine's. Adding one twice keeps one.
void MachineAtReset(void (*hook)());

// ---- clock ----
// Machine time in units of 1 / (1200 * 1193182) s: a display frame (1/60 s) is
// 23863640 units, its retrace (the first 1/20 of the frame) 1193182 units, a timer
// tick divisor * 1200 units.
constexpr uint64_t kUnitsPerSecond = 1200ull * 1193182ull;
constexpr uint64_t kFrameUnits = kUnitsPerSecond / 60;
constexpr uint64_t kRetraceUnits = kFrameUnits / 20;
constexpr uint64_t kMillisecondUnits = kUnitsPerSecond / 1000;
uint64_t MachineNow();
uint64_t MachineFrameCount();  // starts of vertical retrace since the machine started

// ---- trace of device accesses, for tests ----
enum class TraceKind : uint8_t { PortIn, PortOut, Interrupt, RealModeInterrupt, DosAlloc, DosFree };
struct TraceEvent {  // fields a kind does not use are zero
  TraceKind kind = TraceKind::PortIn;
  uint8_t intno = 0;    // Interrupt, RealModeInterrupt
  uint16_t port = 0;    // PortIn, PortOut
  uint8_t value = 0;    // PortIn (value read), PortOut (value written)
  CpuRegs regs{};       // Interrupt: registers as passed in; DosAlloc/DosFree: BX, DX
  RealModeCall call{};  // RealModeInterrupt: structure as passed in
};
void TraceStart();  // clears and starts recording (up to 4 million events)
void TraceStop();
int TraceCount();
const TraceEvent& TraceAt(int index);

// ---- input feeds (backends and tests) ----
void FeedMousePixel(int x, int y);            // driver position 8x, 8y, kept within its range
void FeedMouseButton(int button, bool down);  // button 0 left, 1 right
void FeedKeyboardByte(uint8_t code);          // queued for port 60h, one byte per IRQ 1
// The bytes a PC keyboard sends for a key going down or up: its make code, or the break
// code (bit 7 set), after E0h for an extended key. Returns how many (1 or 2).
int KeyScanBytes(uint8_t make_code, bool extended, bool down, uint8_t bytes[2]);
void FeedConsoleKey(uint8_t key);  // straight into the console's key queue

// ---- picture out (backends and tests) ----
constexpr uint32_t kVideoMemorySize = 1024 * 1024;
const uint8_t* VideoMemory();  // kVideoMemorySize bytes; the screen is the first kScreenBytes
const uint8_t* DacTable();     // 768 bytes, 6-bit red, green, blue per entry
bool GraphicsModeSet();        // mode 101h set and not yet back in text mode
// VideoChangeCount and VideoWritesPending (bios.h) tell of changes to the picture.
// Where the picture was written since the last take, for the presenter: bit y % 32 of
// rows[y / 32] for screen row y, bit e % 32 of entries[e / 32] for DAC entry e. Marked with
// every change VideoChangeCount counts and with a pending window: the window's range when
// it moves or is handed out (LinearAddress) unless a copy into it then tells what it
// changed (VideoWindowCopied), and only that, the whole picture at a mode set or reset, one
// entry at each DAC write. Writes through a pointer kept past the program's next poll are
// not marked.
constexpr int kScreenRowWords = (kScreenHeight + 31) / 32;
constexpr int kDacEntryWords = 256 / 32;
struct VideoWrites {
  uint32_t rows[kScreenRowWords];
  uint32_t entries[kDacEntryWords];
};
static_assert(sizeof(VideoWrites) == 4 * (kScreenRowWords + kDacEntryWords));
void VideoTakeWrites(VideoWrites* writes);  // and clears the marks
// Writes what the screen shows now: `.png` as an RGB PNG (v * 255 / 63), any other name
// as kScreenBytes palette indices followed by the 768 DAC bytes. Returns false on failure.
[[nodiscard]] bool WriteScreenshot(const char* file_name);
