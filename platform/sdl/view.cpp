// Letterbox arithmetic for the window: scale, place, and the way back for the mouse.
#include "platform/sdl/view.h"
#include <algorithm>
#include <cstdint>
#include "platform/machine/host.h"

int WholeScale(int desktop_w, int desktop_h) {
  return std::max(1, std::min(desktop_w / kScreenWidth, desktop_h / kScreenHeight));
}

ViewRect FitScreen(int window_w, int window_h) {
  ViewRect view{0, 0, std::max(window_w, 1), std::max(window_h, 1)};
  // Compare w/h with 640/480 in integers: the narrower side decides the scale.
  if (int64_t{view.w} * kScreenHeight > int64_t{view.h} * kScreenWidth) {
    view.w = std::max(1, static_cast<int>(int64_t{view.h} * kScreenWidth / kScreenHeight));
  } else {
    view.h = std::max(1, static_cast<int>(int64_t{view.w} * kScreenHeight / kScreenWidth));
  }
  view.x = (std::max(window_w, 1) - view.w) / 2;
  view.y = (std::max(window_h, 1) - view.h) / 2;
  return view;
}

void WindowToScreen(const ViewRect& view, int window_x, int window_y, int* x, int* y) {
  // Floor division, so positions left of or above the picture clamp to 0.
  const int64_t dx = int64_t{window_x - view.x} * kScreenWidth;
  const int64_t dy = int64_t{window_y - view.y} * kScreenHeight;
  const int64_t sx = dx >= 0 ? dx / view.w : -1;
  const int64_t sy = dy >= 0 ? dy / view.h : -1;
  *x = static_cast<int>(std::clamp<int64_t>(sx, 0, kScreenWidth - 1));
  *y = static_cast<int>(std::clamp<int64_t>(sy, 0, kScreenHeight - 1));
}

void PointToScreen(int window_w, int window_h, int output_w, int output_h, int window_x,
                   int window_y, int* x, int* y) {
  const int px = static_cast<int>(int64_t{window_x} * output_w / std::max(window_w, 1));
  const int py = static_cast<int>(int64_t{window_y} * output_h / std::max(window_h, 1));
  WindowToScreen(FitScreen(output_w, output_h), px, py, x, y);
}
