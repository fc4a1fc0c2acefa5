// The window that shows the emulated screen: video memory through the DAC, scaled and
// letterboxed. Every call on the program's thread.
#pragma once
#include "platform/sdl/view.h"

// Opens the window at the largest whole scale that fits the desktop. False (with a
// message on stderr) when there is no display.
bool WindowOpen();
void WindowClose();

// Once per display frame: shows the screen again if video memory, the DAC or the mode
// changed since the last time, or the window needs repainting.
void WindowRefreshIfDue();
// Whether the refresh at the next frame start may show something: the machine reported a
// change to the picture since the last look, the window needs repainting, or the
// periodic look for writes it is not told of is due.
bool WindowRefreshWanted();
// Input arrived: the screen is compared with what the window shows at every frame start
// again, however still it was.
void WindowNoteInput();
// The window was resized or uncovered: repaint at the next refresh.
void WindowMarkDirty();
void WindowToggleFullScreen();
// A mouse position in window coordinates to the screen pixel under it, through the
// rectangle the picture is drawn into (in output pixels on a high-DPI display).
void WindowPointToScreen(int window_x, int window_y, int* x, int* y);
// Shows the title the program asked for, when it changed.
void WindowShowTitle();
