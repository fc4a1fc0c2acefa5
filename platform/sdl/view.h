// Where the 640x480 screen sits in a window: the largest rectangle of its aspect that
// fits, centred, with black bars on the other sides.
#pragma once

struct ViewRect {
  int x, y, w, h;
};

// The largest whole factor by which the screen fits into a desktop of that size (at least 1).
int WholeScale(int desktop_w, int desktop_h);
// The screen's place in a window of that size.
ViewRect FitScreen(int window_w, int window_h);
// A window position to the screen pixel under it, clamped to the screen.
void WindowToScreen(const ViewRect& view, int window_x, int window_y, int* x, int* y);
// The same for a window of window_w x window_h points drawn as output_w x output_h pixels
// (a high-DPI display): the point goes to output pixels, then through the picture's own
// rectangle there, so the mouse lands on the pixel drawn under it.
void PointToScreen(int window_w, int window_h, int output_w, int output_h, int window_x,
                   int window_y, int* x, int* y);
