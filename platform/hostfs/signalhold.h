// Holding off the signals that would end the program while a save has a temporary file
// in a folder: ending it then would leave the file behind.
#pragma once
#include <csignal>

struct SignalHold {
  sigset_t mask;                    // this thread's mask before the hold
  struct sigaction actions[_NSIG];  // what each held signal did before the hold
  bool held[_NSIG];
};

// From here on, every catchable signal that would end the program only waits: this thread
// blocks it, and any other thread that takes it merely notes it.
void HoldSignals(SignalHold& hold);
// Puts back what the signals did and delivers those that arrived meanwhile.
void ReleaseSignals(SignalHold& hold);
