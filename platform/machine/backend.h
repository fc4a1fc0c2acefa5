// What the machine asks of the backend that carries it (sdl, headless, the page, a test):
// every call the machine makes of a backend is in this struct.
#pragma once
#include <cstdint>
#include "platform/machine/hostclock.h"

struct Backend {
  const char* name;
  // Real time: the host's clock. Null: virtual time, moved only by the program's waits.
  const HostClock* clock;
  // Called on the program's thread at every poll and wait: host events, script commands,
  // window refresh.
  void (*poll)();
  // Virtual time: lets machine time reach `until` (MachineSetVirtualTime, and for a
  // replay paced by the host, a rest until the host has caught up). Unused in real time.
  void (*wait_until)(uint64_t until);
  // Called by MachineExit before the process ends.
  void (*shutdown)();
  // Real time: whether the backend has work at the next frame start (a window refresh, a
  // script's frame); while it says no, waits do not end at frame starts. Null: always.
  bool (*frame_wanted)() = nullptr;
  // A host that cannot keep every file name (the page's folder) refuses the others for
  // writing: `storable` gets the name as the program typed it. Null: every name.
  bool (*storable)(const char* name) = nullptr;
  // Real time: a thread of the machine's own delivers interrupts that fall due while the
  // program computes without polling (the window). Without it (the page) they wait for the
  // program's next poll or wait.
  bool watchdog = false;
};

// Installs the backend; the machine's clock follows it from now on. MachineReset puts
// back the test backend (virtual time, nothing to poll).
void MachineSetBackend(const Backend* backend);
// Virtual time: moves the clock to `t` (never backwards).
void MachineSetVirtualTime(uint64_t t);
// Input arrived (any thread): a wait for input ends, and the backend's clock is woken.
void MachineNotifyInput();
// Moves on with every MachineNotifyInput: a wait that began at one value ends on a change.
uint64_t MachineInputSerial();
