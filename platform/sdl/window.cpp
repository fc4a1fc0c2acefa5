// The window, and either its framebuffer drawn in software or a renderer with a streaming
// texture of the 640x480 screen, drawn from the presenter's shadow: only the rows it hands
// over, shown when it says.
#include "platform/sdl/window.h"
#include <SDL.h>
#include <cstdio>
#include "platform/machine/host.h"
#include "platform/machine/hostlink.h"
#include "platform/present/present.h"
#include "platform/sdl/framebuffer.h"
#include "platform/sdl/host_wait.h"
#include "platform/sdl/renderer.h"

namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
bool g_framebuffer = false;  // drawn straight into the window's framebuffer, no renderer

uint32_t g_argb[256];  // the presenter's palette as ARGB8888
bool g_clear = false;  // the framebuffer is cleared before the next rows or show

uint32_t Argb(const uint8_t* rgb) {
  const uint32_t r = DacTo8Bit(rgb[0]), g = DacTo8Bit(rgb[1]), b = DacTo8Bit(rgb[2]);
  return 0xFF000000u | r << 16 | g << 8 | b;
}

bool CreateRenderer() {
  g_framebuffer = SoftwareRendererChosen(g_window) && FramebufferOpen(g_window);
  if (g_framebuffer) return true;
  g_renderer = OpenRenderer(g_window);
  if (!g_renderer) return false;
  g_texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
  if (!g_texture) return false;
  SDL_SetTextureScaleMode(g_texture, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(g_texture, SDL_BLENDMODE_NONE);
  return true;
}

void TakePalette(const uint8_t* dac) {
  for (int i = 0; i < 256; ++i) g_argb[i] = Argb(dac + 3 * i);
}

// Rows of the presenter's shadow through the palette into the framebuffer or the texture.
void DrawRows(const uint8_t* pixels, int first, int end) {
  if (g_framebuffer) {
    if (g_clear) FramebufferClear();
    g_clear = false;
    return FramebufferDrawRows(pixels, g_argb, first, end);
  }
  const SDL_Rect rows{0, first, kScreenWidth, end - first};
  void* texture = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(g_texture, &rows, &texture, &pitch) != 0) return;
  for (int y = 0; y < rows.h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texture) + y * pitch);
    const uint8_t* source = pixels + (first + y) * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) row[x] = g_argb[source[x]];
  }
  SDL_UnlockTexture(g_texture);
}

// The framebuffer sends what was drawn (all of it after a clear; black in text mode); the
// renderer draws the texture into the window's letterbox.
void Show(bool graphics) {
  if (g_framebuffer) {
    if (g_clear || !graphics) FramebufferClear();
    g_clear = false;
    return FramebufferShow();
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(g_renderer, &w, &h);
  const ViewRect view = FitScreen(w, h);
  const SDL_Rect target{view.x, view.y, view.w, view.h};
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  if (graphics) SDL_RenderCopy(g_renderer, g_texture, nullptr, &target);
  SDL_RenderPresent(g_renderer);
}

const PresentTarget kWindowTarget = {TakePalette, DrawRows, Show};

}  // namespace

bool WindowOpen() {
  SDL_Rect desktop{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) SDL_GetDisplayBounds(0, &desktop);
  const int scale = WholeScale(desktop.w, desktop.h);
  g_window = SDL_CreateWindow("TARNEK10", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kScreenWidth * scale, kScreenHeight * scale,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!g_window || !CreateRenderer()) {
    std::fprintf(stderr, "cannot open the window: %s\n", SDL_GetError());
    WindowClose();
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);  // the program draws its own
  HostWaitOpen(g_window);
  g_clear = true;
  PresentOpen(&kWindowTarget);
  return true;
}

void WindowClose() {
  PresentOpen(nullptr);
  HostWaitClose();
  FramebufferClose();
  g_framebuffer = false;
  if (g_texture) SDL_DestroyTexture(g_texture);
  if (g_renderer) SDL_DestroyRenderer(g_renderer);
  if (g_window) SDL_DestroyWindow(g_window);
  g_texture = nullptr;
  g_renderer = nullptr;
  g_window = nullptr;
}

void WindowRefreshIfDue() {
  if (g_window) PresentRefreshIfDue();
}

bool WindowRefreshWanted() { return g_window && PresentRefreshWanted(); }

void WindowNoteInput() { PresentNoteInput(); }

void WindowMarkDirty() {
  g_clear = true;
  PresentRepaint();
}

void WindowToggleFullScreen() {
  if (!g_window) return;
  const bool full = SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(g_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  WindowMarkDirty();
}

void WindowPointToScreen(int window_x, int window_y, int* x, int* y) {
  int w = kScreenWidth, h = kScreenHeight;
  if (g_window) SDL_GetWindowSize(g_window, &w, &h);
  int pw = w, ph = h;
  if (g_framebuffer) FramebufferSize(&pw, &ph);
  if (g_renderer) SDL_GetRendererOutputSize(g_renderer, &pw, &ph);
  PointToScreen(w, h, pw, ph, window_x, window_y, x, y);
}

void WindowShowTitle() {
  bool changed = false;
  const char* title = HostTitle(&changed);
  if (changed && g_window) SDL_SetWindowTitle(g_window, title);
}
