// Inside the emulated machine: what its device files offer one another. Not for the
// library or the editor.
#pragma once
#include <cstdint>
#include "platform/machine/backend.h"
#include "platform/machine/host.h"
#include "platform/machine/regs.h"

constexpr uint64_t kNever = UINT64_MAX;
constexpr uint64_t kPitClockUnits = 1200;  // one input clock of the timer chip

// ---- clock.cpp ----
const Backend* CurrentBackend();
// A poll of the program: the backend's poll, then (virtual time) the interrupts due.
void MachinePoll();
// Lets machine time reach `until`, then polls.
void MachineWaitUntil(uint64_t until);
// A wait for input (and, with `for_interrupt`, for the next interrupt), then a poll.
// Virtual time: at most 1 ms, never past a frame start or, with `for_interrupt`, the next
// interrupt due. Real time: until the next frame start, input, or an interrupt delivered.
void MachineWaitForInput(bool for_interrupt);
// A mouse-state or console-key poll that found nothing new since the previous one of its
// kind: MachineWaitForInput(false), except in real time for the first few such polls of
// each frame, which return at once (a loop paced by the retrace keeps its pace).
void MachinePollFoundNothing();
// The interrupt thread delivered an interrupt through `vector` (8 or 9): a real-time wait
// for one ends.
void MachineNotifyInterrupt(int vector);
void ClockReset();  // virtual clock at 0, test backend
void MachineThreadStart();
void MachineThreadStop();
void MachineThreadWake();  // something changed that the interrupt thread waits on
// The program's thread is about to wait in an idle hint or input poll and will deliver
// what falls due itself: true when the interrupt thread runs and leaves it that, until
// MachineThreadTakeDeliveryBack.
bool MachineThreadLendDelivery();
void MachineThreadTakeDeliveryBack();
bool MachineThreadParked();  // asleep through ticks (after a lend), not watching the clock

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
void DeliverDueInterrupts(uint64_t now);  // from polls (virtual time)
int DeliverOneInterrupt(uint64_t now);    // from the interrupt thread: the vector, or 0
// The program hears timer ticks: vector 8 holds a handler of its own, or the trace is on,
// or the clock is virtual.
bool ProgramHearsTicks();

// ---- still_display.cpp ----
void StillDisplayReset();
void StillNoteIdlePoll();  // an input poll found nothing new
// The retrace wait that would end at the retrace beginning at `start`: while the picture
// is still (MachineSetDisplayStill) and the program idle, it may wait a few frames more
// first, ending early when input arrives. Returns `start`, or the later time it waited
// to (a retrace start, or when the input came).
uint64_t StillRetraceStart(uint64_t start);

// ---- ports.cpp ----
void PortsReset();

// ---- dac.cpp ----
void DacReset();
void DacWrite(uint16_t port, uint8_t value);
uint8_t DacRead(uint16_t port);

// ---- video.cpp ----
void VideoReset();
void VideoBios(uint16_t* ax, uint16_t* bx, uint16_t* cx, uint16_t* dx, uint8_t* buffer);
uint8_t* VideoWindow();
uint8_t* LowMemory();  // the emulated first megabyte
constexpr uint32_t kLowMemorySize = 0x100000;

// ---- video_bandwidth.cpp ----
void VideoBandwidthReset();
void VideoChanged();  // moves VideoChangeCount on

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
// Never destroyed: the interrupt thread and handlers may still use them while the
// process exits. Each use names its own Tag type, so two objects of one type stay apart.
template <typename T, typename Tag>
T& Lasting() {
  static T* object = new T;
  return *object;
}
