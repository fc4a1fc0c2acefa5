// What the host around the emulated PC offers a program beyond the PC itself: requests
// the host window takes for the program (undo, redo, play the map), the window's title, and a last
// word before the host ends the program (window closed, SIGTERM, SIGHUP, SIGINT). None
// of it is visible to the emulated machine.
#pragma once

enum class HostRequest { None, Undo, Redo, Play };

// True when the machine runs on the host's clock (a window), false on virtual time.
bool HostRealTime();

// The next request of the host (Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z, F5 in a window; `host undo`,
// `host redo` or `host play` in a script), oldest first; None when there is none.
HostRequest HostTakeRequest();
// Backends: queues a request (at most 64 wait; more are dropped).
void HostPostRequest(HostRequest request);

// The window's title from now on (a window backend shows it at its next poll).
void HostSetTitle(const char* title);
// Backends: the title asked for, and whether it changed since the last call.
const char* HostTitle(bool* changed);

// The program's last word: `hook` runs on the program's thread before the host ends the
// program (its window closed, SIGTERM, SIGHUP or SIGINT). Installing it also takes those
// signals (but for one the program was started ignoring), which then end the program at
// its next poll, after the hook.
void HostSetEndHook(void (*hook)());
// Backends: the window was closed; runs the hook, then ends with status 0.
[[noreturn]] void HostEndByWindow();
// Backends: the page is hidden or being closed, and may never come back; runs the hook
// now, and the program goes on if it does.
void HostRunEndHookNow();
// Machine: at every poll, ends the program when a signal asked for it.
void HostPollSignals();
