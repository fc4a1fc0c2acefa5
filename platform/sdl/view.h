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
