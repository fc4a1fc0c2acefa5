// What the machine asks of the backend that carries it (sdl or headless).
#pragma once
#include <cstdint>

struct Backend {
  const char* name;
  bool real_time;  // true: the clock is the host's; false: virtual
  // Called on the program's thread at every poll and idle hint: host events, script
  // commands, window refresh.
  void (*poll)();
  // Lets machine time pass until `until`: sleeps (real time) or advances the virtual clock.
  // Returns early when input arrives (real time).
  void (*wait_until)(uint64_t until);
  // Called by MachineExit before the process ends.
  void (*shutdown)();
  // A real-time backend without threads (the page): interrupts fall due on the host's
  // clock but are delivered at the program's polls and idle hints, as with virtual time.
  bool interrupts_at_polls = false;
};

// Installs the backend; the machine's clock follows it from now on.
void MachineSetBackend(const Backend* backend);
// Headless: moves the virtual clock to `t` (never backwards).
void MachineSetVirtualTime(uint64_t t);
// Real-time backends: wakes a wait_until early because input arrived.
void MachineNotifyInput();
// Real-time backends: `waker` is called (from any thread) whenever MachineNotifyInput
// is, so a wait on the backend's own event queue can end early too. Reset by MachineReset.
void MachineSetInputWaker(void (*waker)());
// Real-time backends: `wanted` tells whether the backend has work at the next frame start
// (a window refresh, a script's frame); while it says no, a wait for input or an
// interrupt does not end at the frame start. Unset: it always has. Reset by MachineReset.
void MachineSetFrameWanted(bool (*wanted)());
// Real-time backends: `still` tells whether the picture shown has stayed the same for a
// while with no input. While it says so, a program that polls for input, finds nothing
// and waits for the retrace, with no timer handler of its own, sees the retrace only
// every few frames, until input arrives (StillRetraceStart). Unset: never. Reset by
// MachineReset.
void MachineSetDisplayStill(bool (*still)());
// The program is waiting out such a longer retrace wait: it changes nothing meanwhile.
bool MachineStillWaiting();
// Moves on with every MachineNotifyInput: a wait that began at one value ends on a change.
uint64_t MachineInputSerial();
// Real-time backends: a wait that would end within a millisecond from now by the host's
// clock, with no interrupt falling due before its end, need not sleep: this moves machine
// time on to `until` at once and returns true (false, and nothing changes, otherwise).
// The program cannot tell it from a sleep, and the host clock catches up within that
// millisecond, so machine time never runs further ahead of it.
bool MachineRunAheadTo(uint64_t until);
// Real time: machine time by the host's clock alone (MachineNow is never less, and at
// most a millisecond more after a MachineRunAheadTo).
uint64_t MachineHostTime();
// Real-time backends: a ready-made wait_until that sleeps until machine time `until`
// and wakes early on MachineNotifyInput.
void MachineSleepUntil(uint64_t until);
