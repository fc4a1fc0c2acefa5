// The canvas "screen" of the page. Shadow copies of video memory and the DAC tell what
// changed; changed rows are converted to RGBA here and drawn by a callback of the
// browser's animation frame, one request at a time.
#include "platform/web/web_screen.h"
#include <emscripten.h>
#include <cstdint>
#include <cstring>
#include "platform/machine/host.h"

namespace {

uint8_t g_shadow_pixels[kScreenBytes];
uint8_t g_shadow_dac[kDacBytes];
bool g_shadow_graphics = false;
uint32_t g_rgba[kScreenBytes];  // what the canvas shows, bytes R, G, B, A
uint32_t g_colour[256];         // the shadow DAC as RGBA
uint64_t g_last_frame = UINT64_MAX;
constexpr uint64_t kCompareFrames = 30;
uint64_t g_seen_changes = UINT64_MAX;  // VideoChangeCount at the last comparison
uint64_t g_last_compare = 0;
// A program that redraws the same picture every pass: once this many comparisons in a
// row found nothing new, the picture is compared every few frames only, so the page need
// not wake at every frame start for it.
constexpr int kStillComparisons = 4;
constexpr uint64_t kStillCompareFrames = 4;
int g_still_comparisons = 0;

uint32_t Rgba(const uint8_t* rgb) {
  const uint32_t r = DacTo8Bit(rgb[0]), g = DacTo8Bit(rgb[1]), b = DacTo8Bit(rgb[2]);
  return 0xFF000000u | b << 16 | g << 8 | r;
}

// Asks for one animation frame that puts the RGBA picture on the canvas; a request
// still pending draws the newest picture anyway.
// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(void, RequestDraw, (const uint32_t* rgba), {
  if (Module.tarnekDrawPending) return;
  Module.tarnekDrawPending = true;
  requestAnimationFrame(function() {
    Module.tarnekDrawPending = false;
    var canvas = document.getElementById("screen");
    if (!canvas) return;
    var context = canvas.getContext("2d", {alpha: false});
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 640 * 480 * 4);
    context.putImageData(new ImageData(pixels, 640, 480), 0, 0);
    if (Module.tarnekFirstFrame) Module.tarnekFirstFrame();
  });
});
// clang-format on

void ConvertRows(int first, int end) {
  for (int y = first; y < end; ++y) {
    const uint8_t* source = g_shadow_pixels + y * kScreenWidth;
    uint32_t* row = g_rgba + y * kScreenWidth;
    if (!g_shadow_graphics) {
      for (int x = 0; x < kScreenWidth; ++x) row[x] = 0xFF000000u;
      continue;
    }
    for (int x = 0; x < kScreenWidth; ++x) row[x] = g_colour[source[x]];
  }
}

// Copies what differs into the shadows and converts the rows that need it. True when
// anything changed.
bool TakeScreen() {
  bool all = false;
  const bool graphics = GraphicsModeSet();
  if (graphics != g_shadow_graphics) {
    g_shadow_graphics = graphics;
    all = true;
  }
  if (std::memcmp(g_shadow_dac, DacTable(), kDacBytes) != 0) {
    std::memcpy(g_shadow_dac, DacTable(), kDacBytes);
    for (int i = 0; i < 256; ++i) g_colour[i] = Rgba(g_shadow_dac + 3 * i);
    all = true;
  }
  const uint8_t* video = VideoMemory();
  bool changed = all;
  for (int y = 0; y < kScreenHeight; ++y) {
    const int offset = y * kScreenWidth;
    const bool differs = std::memcmp(g_shadow_pixels + offset, video + offset, kScreenWidth) != 0;
    if (differs) std::memcpy(g_shadow_pixels + offset, video + offset, kScreenWidth);
    if (differs || all) ConvertRows(y, y + 1);
    changed = changed || differs;
  }
  return changed;
}

}  // namespace

void WebScreenOpen() {
  g_shadow_graphics = GraphicsModeSet();
  std::memcpy(g_shadow_pixels, VideoMemory(), kScreenBytes);
  std::memcpy(g_shadow_dac, DacTable(), kDacBytes);
  for (int i = 0; i < 256; ++i) g_colour[i] = Rgba(g_shadow_dac + 3 * i);
  ConvertRows(0, kScreenHeight);
  g_last_frame = UINT64_MAX;
  g_still_comparisons = 0;
  RequestDraw(g_rgba);
}

namespace {

// Nothing the machine knows of changed: the comparison with the shadows waits (writes it
// is not told of still show within half a second). A still picture: every few frames.
bool ComparisonDue(uint64_t frame) {
  const uint64_t since = frame - g_last_compare;
  if (VideoChangeCount() == g_seen_changes) return since >= kCompareFrames;
  return g_still_comparisons < kStillComparisons || since >= kStillCompareFrames;
}

}  // namespace

void WebScreenRefreshIfDue() {
  const uint64_t frame = MachineFrameCount();
  if (frame == g_last_frame) return;
  g_last_frame = frame;
  if (!ComparisonDue(frame)) return;
  g_seen_changes = VideoChangeCount();
  g_last_compare = frame;
  const bool changed = TakeScreen();
  g_still_comparisons = changed ? 0
                                : (g_still_comparisons < kStillComparisons ? g_still_comparisons + 1
                                                                           : kStillComparisons);
  if (changed) RequestDraw(g_rgba);
}

bool WebScreenRefreshWanted() { return ComparisonDue(MachineFrameCount() + 1); }

void WebScreenRefreshNow() {
  g_last_frame = MachineFrameCount();
  g_seen_changes = VideoChangeCount();
  if (TakeScreen()) RequestDraw(g_rgba);
}

// What the screen shows now, for the page's shot(): video memory and the DAC themselves.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* tarnek_video_memory() { return VideoMemory(); }
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* tarnek_dac() { return DacTable(); }
