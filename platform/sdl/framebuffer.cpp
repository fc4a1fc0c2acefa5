// The window's framebuffer drawn straight from the shadow copy: no texture of the whole
// screen kept beside it, and a change of a few rows sends only those rows (SDL's software
// renderer would redraw and send the whole window at every present).
#include "platform/sdl/framebuffer.h"
#include <SDL.h>
#include <algorithm>
#include <climits>
#include <cstring>
#include "platform/machine/host.h"
#include "platform/sdl/view.h"

namespace {

SDL_Window* g_window = nullptr;
uint32_t g_colours[256];  // the palette in the framebuffer's pixel format
int g_top = INT_MAX;      // window rows drawn since the last FramebufferShow
int g_bottom = 0;
bool g_whole = false;  // FramebufferClear since the last show: send everything

void MapColours(const SDL_PixelFormat* format, const uint32_t* argb) {
  for (int i = 0; i < 256; i++)
    g_colours[i] =
        SDL_MapRGB(format, uint8_t(argb[i] >> 16), uint8_t(argb[i] >> 8), uint8_t(argb[i]));
}

// One row of the picture: screen column floor(x * 640 / w) for each of its w columns.
void ScaleRow(const uint8_t* source, uint32_t* out, int w) {
  int column = 0, rest = 0;
  for (int x = 0; x < w; x++) {
    out[x] = g_colours[source[column]];
    rest += kScreenWidth;
    while (rest >= w) {
      rest -= w;
      column++;
    }
  }
}

// The first window row, counted from the picture's top, that shows screen row `row` or a
// later one: the least r with floor(r * 480 / h) >= row.
int FirstRowShowing(int row, int h) {
  return static_cast<int>((int64_t{row} * h + kScreenHeight - 1) / kScreenHeight);
}

}  // namespace

bool FramebufferOpen(SDL_Window* window) {
  // The window system's own framebuffer (shared memory on X), not one SDL would emulate
  // with a texture drawn by OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  g_window = window;
  g_top = INT_MAX;
  g_bottom = 0;
  g_whole = true;
  return true;
}

void FramebufferClose() { g_window = nullptr; }  // the framebuffer goes with the window

void FramebufferDrawRows(const uint8_t* pixels, const uint32_t* argb, int first, int end) {
  SDL_Surface* surface = g_window ? SDL_GetWindowSurface(g_window) : nullptr;
  if (!surface || surface->format->BytesPerPixel != 4 || first >= end) return;
  MapColours(surface->format, argb);
  const ViewRect view = FitScreen(surface->w, surface->h);
  const int top = view.y + FirstRowShowing(first, view.h);
  const int bottom = view.y + FirstRowShowing(end, view.h);
  uint8_t* const base = static_cast<uint8_t*>(surface->pixels);
  int drawn = -1;  // the screen row the previous window row showed
  for (int y = top; y < bottom; y++) {
    const int row = static_cast<int>(int64_t{y - view.y} * kScreenHeight / view.h);
    uint32_t* out = reinterpret_cast<uint32_t*>(base + int64_t{y} * surface->pitch) + view.x;
    if (row == drawn) {  // scaled up: the same pixels as the row above
      std::memcpy(out, reinterpret_cast<uint8_t*>(out) - surface->pitch, size_t(view.w) * 4);
      continue;
    }
    ScaleRow(pixels + row * kScreenWidth, out, view.w);
    drawn = row;
  }
  g_top = std::min(g_top, top);
  g_bottom = std::max(g_bottom, bottom);
}

void FramebufferClear() {
  SDL_Surface* surface = g_window ? SDL_GetWindowSurface(g_window) : nullptr;
  if (!surface) return;
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  g_whole = true;
}

void FramebufferShow() {
  if (!g_window) return;
  if (g_whole) {
    SDL_UpdateWindowSurface(g_window);
  } else if (g_top < g_bottom) {
    int w = 0, h = 0;
    FramebufferSize(&w, &h);
    const SDL_Rect rows{0, g_top, w, std::min(g_bottom, h) - g_top};
    if (rows.h > 0) SDL_UpdateWindowSurfaceRects(g_window, &rows, 1);
  }
  g_whole = false;
  g_top = INT_MAX;
  g_bottom = 0;
}

void FramebufferSize(int* w, int* h) {
  SDL_Surface* surface = g_window ? SDL_GetWindowSurface(g_window) : nullptr;
  *w = surface ? surface->w : kScreenWidth;
  *h = surface ? surface->h : kScreenHeight;
}
