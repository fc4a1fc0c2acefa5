// The headless backend: no window, virtual time, input from a script.
#pragma once

// Installs the headless backend; the script is required (loaded by the caller).
void HeadlessStart();
