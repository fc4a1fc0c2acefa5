// The window, and either its framebuffer drawn in software or a renderer with a streaming
// texture of the 640x480 screen. Shadow copies of video memory, the DAC and the mode
// decide whether a frame needs drawing at all.
#include "platform/sdl/window.h"
#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "platform/machine/host.h"
#include "platform/machine/hostlink.h"
#include "platform/sdl/framebuffer.h"
#include "platform/sdl/host_wait.h"
#include "platform/sdl/renderer.h"

namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_texture = nullptr;
bool g_framebuffer = false;  // drawn straight into the window's framebuffer, no renderer

uint8_t g_shadow_pixels[kScreenBytes];
uint8_t g_shadow_dac[kDacBytes];
bool g_shadow_graphics = false;
uint32_t g_argb[256];  // the shadow DAC as ARGB8888
bool g_dirty = true;   // repaint even if the screen did not change
int g_first_row = 0;   // the rows of the texture that are out of date
int g_end_row = kScreenHeight;
uint64_t g_last_frame = UINT64_MAX;
constexpr uint64_t kCompareFrames = 30;
uint64_t g_seen_changes = UINT64_MAX;  // VideoChangeCount at the last comparison
uint64_t g_last_compare = 0;
// A program that rewrites an unchanged screen every frame: once this many comparisons in
// a row found nothing new with no input in between, the next ones come every few frames
// (the first change after a still spell shows at most that many frames late; any input or
// any change found brings back a comparison every frame).
constexpr int kStillComparisons = 4;
constexpr uint64_t kStillCompareFrames = 4;
int g_still_comparisons = 0;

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
  for (int i = 0; i < 256; ++i) g_argb[i] = Argb(g_shadow_dac + 3 * i);
  g_first_row = 0;
  g_end_row = kScreenHeight;
  g_dirty = true;
  g_last_frame = UINT64_MAX;
  g_seen_changes = UINT64_MAX;
  g_still_comparisons = 0;
  return true;
}

void WindowClose() {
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

// Copies the rows of video memory that differ from the shadow; widens the out-of-date
// range of the texture to cover them. True when any differed.
bool TakePixels() {
  const uint8_t* video = VideoMemory();
  int first = kScreenHeight, end = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    const int offset = y * kScreenWidth;
    if (std::memcmp(g_shadow_pixels + offset, video + offset, kScreenWidth) == 0) continue;
    std::memcpy(g_shadow_pixels + offset, video + offset, kScreenWidth);
    if (first == kScreenHeight) first = y;
    end = y + 1;
  }
  if (first == kScreenHeight) return false;
  g_first_row = std::min(g_first_row, first);
  g_end_row = std::max(g_end_row, end);
  return true;
}

bool WindowTakeScreen() {
  bool changed = false;
  const bool graphics = GraphicsModeSet();
  if (graphics != g_shadow_graphics) {
    g_shadow_graphics = graphics;
    g_first_row = 0;  // the picture comes back whole after text mode
    g_end_row = kScreenHeight;
    changed = true;
  }
  if (std::memcmp(g_shadow_dac, DacTable(), kDacBytes) != 0) {
    std::memcpy(g_shadow_dac, DacTable(), kDacBytes);
    for (int i = 0; i < 256; ++i) g_argb[i] = Argb(g_shadow_dac + 3 * i);
    g_first_row = 0;  // every pixel may have changed colour
    g_end_row = kScreenHeight;
    changed = true;
  }
  return TakePixels() || changed;
}

void WindowUpload() {
  if (g_first_row >= g_end_row) return;
  if (g_framebuffer) {
    FramebufferDrawRows(g_shadow_pixels, g_argb, g_first_row, g_end_row);
    g_first_row = kScreenHeight;
    g_end_row = 0;
    return;
  }
  const SDL_Rect rows{0, g_first_row, kScreenWidth, g_end_row - g_first_row};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(g_texture, &rows, &pixels, &pitch) != 0) return;
  for (int y = 0; y < rows.h; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    const uint8_t* source = g_shadow_pixels + (rows.y + y) * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) row[x] = g_argb[source[x]];
  }
  SDL_UnlockTexture(g_texture);
  g_first_row = kScreenHeight;
  g_end_row = 0;
}

namespace {

// The framebuffer after a repaint request or in text mode: all of it again.
void PresentFramebuffer() {
  if (g_dirty || !g_shadow_graphics) {
    FramebufferClear();
    if (g_shadow_graphics) FramebufferDrawRows(g_shadow_pixels, g_argb, 0, kScreenHeight);
  }
  FramebufferShow();
}

}  // namespace

void WindowPresent() {
  if (g_framebuffer) return PresentFramebuffer();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(g_renderer, &w, &h);
  const ViewRect view = FitScreen(w, h);
  const SDL_Rect target{view.x, view.y, view.w, view.h};
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  if (g_shadow_graphics) SDL_RenderCopy(g_renderer, g_texture, nullptr, &target);
  SDL_RenderPresent(g_renderer);
}

namespace {

// Nothing the machine knows of changed: the comparison with the shadow waits (writes it
// is not told of still show within half a second). A still screen: every few frames.
bool ComparisonDue(uint64_t frame) {
  if (g_dirty) return true;
  const uint64_t since = frame - g_last_compare;
  if (VideoChangeCount() == g_seen_changes) return since >= kCompareFrames;
  return g_still_comparisons < kStillComparisons || since >= kStillCompareFrames;
}

}  // namespace

void WindowRefreshIfDue() {
  if (!g_window) return;
  const uint64_t frame = MachineFrameCount();
  if (frame == g_last_frame) return;
  g_last_frame = frame;
  if (!ComparisonDue(frame)) return;
  g_seen_changes = VideoChangeCount();
  g_last_compare = frame;
  const bool changed = WindowTakeScreen();
  g_still_comparisons = changed ? 0 : std::min(g_still_comparisons + 1, kStillComparisons);
  if (changed && g_shadow_graphics) WindowUpload();
  if (changed || g_dirty) WindowPresent();
  g_dirty = false;
}

bool WindowRefreshWanted() { return g_window && ComparisonDue(MachineFrameCount() + 1); }

void WindowNoteInput() { g_still_comparisons = 0; }

void WindowMarkDirty() { g_dirty = true; }

void WindowToggleFullScreen() {
  if (!g_window) return;
  const bool full = SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(g_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  g_dirty = true;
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
