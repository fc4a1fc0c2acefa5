// The window's sleep on the X server's connection: it lasts to the nanosecond, ends as
// soon as the server has something for us or another thread wakes it, and reads the
// connection once (SDL's own wait counts whole milliseconds and reads the connection a
// dozen times a wake). Every call but HostWaitWake on the program's thread.
#pragma once
#include <cstdint>

struct SDL_Window;

// False when the window is not on X11 (the caller then waits with SDL's own calls).
bool HostWaitOpen(SDL_Window* window);
void HostWaitClose();
bool HostWaitReady();  // opened on X11
// Whether the window system has events waiting to be taken (flushes our requests first).
bool HostEventsWaiting();
enum class HostWake { Time, Events, Woken };
// Sleeps until steady-clock time `ns`: Events when the window system has some (not yet
// taken), Woken when HostWaitWake was called (also before the sleep began).
HostWake HostWaitUntil(int64_t ns);
void HostWaitWake();  // any thread
