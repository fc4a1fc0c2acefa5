// Inside the emulated machine: what its device files offer one another. Not for the
// library or the editor.
#pragma once
#include <cstdint>
#include "platform/machine/backend.h"
#include "platform/machine/host.h"
#include "platform/machine/regs.h"

constexpr uint64_t kNever = UINT64_MAX;
constexpr uint64_t kPitClockUnits = 1200;  // one input clock of the timer chip

// ---- scheduler.cpp ----
const Backend* CurrentBackend();
bool MachineRealTime();  // the backend has a host clock
// A poll of the program: the backend's poll, then the interrupts due.
void MachinePoll();
// Lets machine time reach `until`, then polls. Real time: interrupts that fall due on the
// way are delivered at their time.
void MachineWaitUntil(uint64_t until);
// A wait for input (and, with `for_interrupt`, for the next interrupt), then a poll.
// Virtual time: at most 1 ms, never past a frame start or, with `for_interrupt`, the next
// interrupt due. Real time: until the next interrupt due, the next frame start the
// backend has work at, or input, at most a second.
void MachineWaitForInput(bool for_interrupt);
// A mouse-state or console-key poll that found nothing new since the previous one of its
// kind: MachineWaitForInput(false), except in real time for the first few such polls of
// each frame, which return at once (a loop paced by the retrace keeps its pace).
void MachinePollFoundNothing();
void ClockReset();  // virtual clock at 0, test backend

// ---- watchdog.cpp (real time with a watchdog: the window) ----
void MachineThreadStart();
void MachineThreadStop();
void MachineThreadWake();  // an interrupt may fall due earlier than the watchdog thought
// One look of the watchdog at machine time `now` (its thread's loop; tests on a fake
// clock call it by hand): delivers one interrupt overdue by more than a quarter of a millisecond
// and returns `now` (look again at once), or returns when to look next (kNever: nothing
// is due).
uint64_t WatchdogPass(uint64_t now);

// ---- pit.cpp ----
void PitReset();
void PitWrite(uint16_t port, uint8_t value);
uint8_t PitRead(uint16_t port);
uint64_t PitNextTick();
void PitTickDelivered();         // moves the next tick on by one period
void PitResync(uint64_t now);    // real time: drops ticks that are long overdue
void PitSkipPast(uint64_t now);  // the next tick to the first one after `now`

// ---- keyboard.cpp (port 60h and its queue) ----
void KeyboardReset();
bool KeyboardPending(uint64_t* fed_at);
uint8_t KeyboardLatchNext();  // takes the next queued byte into port 60h
uint8_t KeyboardPort();
void KeyboardToConsole(uint8_t code);  // the default vector 9 handler's translation

// ---- interrupts.cpp ----
void InterruptsReset();
// The earliest interrupt due: a timer tick or a keyboard byte. In real time, ticks
// nobody can notice (vector 8 on its default handler, no trace) are left out, and the
// timer's next tick is moved on past now instead of their being delivered.
uint64_t NextInterruptDue();
// Before vector 8 or the trace changes: the ticks nobody noticed until now are past.
void TimerTicksHeard();
void DeliverDueInterrupts(uint64_t now);  // from the program's polls and waits
// From the watchdog: the vector delivered, 0 for none due, -1 while interrupts are held
// off (or a delivery runs) elsewhere.
int DeliverOneInterrupt(uint64_t now);
// This thread holds interrupts off or runs a handler: it cannot deliver now.
bool DeliveryHeldHere();

// ---- ports.cpp ----
void PortsReset();

// ---- dac.cpp ----
void DacReset();
void DacWrite(uint16_t port, uint8_t value);
uint8_t DacRead(uint16_t port);

// ---- video.cpp ----
constexpr uint32_t kWindowSize = 0x10000;  // the video window at A0000h
void VideoReset();
void VideoBios(uint16_t* ax, uint16_t* bx, uint16_t* cx, uint16_t* dx, uint8_t* buffer);
uint8_t* VideoWindow();
uint8_t* LowMemory();  // the emulated first megabyte
constexpr uint32_t kLowMemorySize = 0x100000;

// ---- video_bandwidth.cpp ----
void VideoBandwidthReset();
void VideoChanged();  // moves VideoChangeCount on

// ---- video_writes.cpp (each also moves VideoChangeCount on) ----
void VideoMemoryWritten(uint32_t offset, uint32_t bytes);  // of video memory
void VideoEverythingWritten();                             // every row and DAC entry
void DacEntryWritten(int entry);
// A window of video memory was handed out or moved: it may be written through. Pending
// until the next take, or until a copy into that window tells what it changed
// (VideoWindowToldOf); a hand-out of another window makes the one before it written.
// Neither moves VideoChangeCount on; VideoWritesPending (host.h) tells of a pending window.
void VideoWindowHandedOut(uint32_t offset, uint32_t bytes);
void VideoWindowToldOf(uint32_t offset, uint32_t bytes);

// ---- dpmi.cpp ----
void DpmiReset();

// ---- mouse_driver.cpp ----
void MouseReset();
void MouseDriver(CpuRegs* regs);
uint64_t MouseLastPressFedAt();  // when the press last shown to the program was fed in

// ---- hostlink.cpp ----
void HostLinkReset();  // no host request waiting

// ---- console.cpp ----
void ConsoleReset();
void ConsolePutKey(uint8_t key);
void ConsolePutKeyAt(uint8_t key, uint64_t typed_at);  // with the time it was typed

// ---- trace.cpp ----
// Each records one event while tracing is on and does nothing otherwise.
void TracePort(TraceKind kind, uint16_t port, uint8_t value);  // PortIn, PortOut
void TraceInterrupt(uint8_t intno, const CpuRegs& regs);
void TraceRealModeInterrupt(uint8_t intno, const RealModeCall& call);
void TraceDos(TraceKind kind, uint16_t bx, uint16_t dx);  // DosAlloc, DosFree
void TraceReset();
bool TraceOn();

// ---- objects that live as long as the process ----
// Never destroyed: the watchdog and handlers may still use them while the
// process exits. Each use names its own Tag type, so two objects of one type stay apart.
template <typename T, typename Tag>
T& Lasting() {
  static T* object = new T;
  return *object;
}
