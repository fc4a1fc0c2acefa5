// Where no graphics card draws: the window's own framebuffer, drawn straight from the
// shadow copy of video memory. Rows go through the palette and are scaled (nearest) into
// the picture's rectangle, and only the rows drawn are sent to the display. Every call on
// the program's thread.
#pragma once
#include <cstdint>

struct SDL_Window;

// Takes the window's framebuffer; false when it has none, or none of 32-bit pixels.
bool FramebufferOpen(SDL_Window* window);
void FramebufferClose();
// Draws rows [first, end) of the 640x480 `pixels` through `argb` (256 ARGB8888 colours)
// into the picture's rectangle; FramebufferShow sends them.
void FramebufferDrawRows(const uint8_t* pixels, const uint32_t* argb, int first, int end);
// Black over the whole window, to be sent whole.
void FramebufferClear();
// Sends what was drawn since the last time to the display.
void FramebufferShow();
// The framebuffer's size in pixels (the window's, on a high-DPI display in its pixels).
void FramebufferSize(int* w, int* h);
