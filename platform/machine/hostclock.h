// The host's clock as the machine sees it: the one way real time comes in. The window and
// the page implement it on the host's steady clock, tests with a fake they step by hand.
#pragma once
#include <cstdint>

struct HostClock {
  // Nanoseconds on a clock that never goes back (any thread).
  int64_t (*now)();
  // On the program's thread: returns at host time `ns`, or earlier once `wake` was called
  // (a wake that came before the sleep began ends it at once) or host input arrived.
  void (*sleep_until)(int64_t ns);
  // Any thread: ends the current or next sleep_until early.
  void (*wake)();
};

// The host's steady clock; its sleep waits on a condition variable that `wake` signals.
const HostClock* SteadyHostClock();
