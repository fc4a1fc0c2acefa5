// Where a program's machine starts: every program calls PlatformStart first in main.
#pragma once

// Resets the machine with the settings of the environment (TARNEK_NOVESA, TARNEK_NOMOUSE,
// TARNEK_LATCH, TARNEK_CLASSIC), ignores SIGXFSZ (a file-size limit makes a write fail,
// as a full disk does) and installs the backend it names: TARNEK_VIDEO=headless
// (virtual time, input from the script TARNEK_SCRIPT, which it needs) or sdl (the default:
// a window, replaying TARNEK_SCRIPT in real time when one is given). Does not return on a
// bad setting or script (exit status 2) or when no window can be had (exit status 1).
void PlatformStart();
