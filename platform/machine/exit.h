// How a program on the emulated PC ends.
#pragma once

// Ends the program: closes the backend, then the process exits with `status`
// (-1 becomes 255). Does not return.
[[noreturn]] void MachineExit(int status);
