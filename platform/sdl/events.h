// Host events into the emulated machine: mouse, keys, window changes, closing.
#pragma once

// Handles every pending host event. True when any of them was input for the program.
bool PumpEvents();
// Waits up to `ms` milliseconds for a host event and handles what arrives. True when it
// was input for the program.
bool WaitForEvent(int ms);
