// The canvas "screen" of the page, drawn from the presenter's shadow: the rows it hands
// over are converted to RGBA here and drawn by a callback of the browser's animation
// frame, one request at a time.
#include "platform/web/web_screen.h"
#include <emscripten.h>
#include <algorithm>
#include <cstdint>
#include <iterator>
#include "platform/machine/host.h"
#include "platform/present/present.h"

namespace {

uint32_t g_rgba[kScreenBytes];  // what the canvas shows, bytes R, G, B, A
uint32_t g_colour[256];         // the presenter's palette as RGBA

uint32_t Rgba(const uint8_t* rgb) {
  const uint32_t r = DacTo8Bit(rgb[0]), g = DacTo8Bit(rgb[1]), b = DacTo8Bit(rgb[2]);
  return 0xFF000000u | b << 16 | g << 8 | r;
}

// The page learns the program's screen size from here (its one home): the canvas's
// pixels, which the page scales and maps the mouse by.
// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(void, TellScreenSize, (int width, int height), {
  var canvas = document.getElementById("screen");
  if (!canvas) return;
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  if (Module.tarnekScreenSized) Module.tarnekScreenSized();
});
// clang-format on

// Asks for one animation frame that puts the RGBA picture on the canvas; a request
// still pending draws the newest picture anyway.
// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(void, RequestDraw, (const uint32_t* rgba, int width, int height), {
  if (Module.tarnekDrawPending) return;
  Module.tarnekDrawPending = true;
  requestAnimationFrame(function() {
    Module.tarnekDrawPending = false;
    var canvas = document.getElementById("screen");
    if (!canvas) return;
    var context = canvas.getContext("2d", {alpha: false});
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    if (Module.tarnekFirstFrame) Module.tarnekFirstFrame();
  });
});
// clang-format on

void TakePalette(const uint8_t* dac) {
  for (int i = 0; i < 256; ++i) g_colour[i] = Rgba(dac + 3 * i);
}

void ConvertRows(const uint8_t* pixels, int first, int end) {
  for (int y = first; y < end; ++y) {
    const uint8_t* source = pixels + y * kScreenWidth;
    uint32_t* row = g_rgba + y * kScreenWidth;
    for (int x = 0; x < kScreenWidth; ++x) row[x] = g_colour[source[x]];
  }
}

void Show(bool graphics) {
  if (!graphics) std::fill(std::begin(g_rgba), std::end(g_rgba), 0xFF000000u);  // text mode
  RequestDraw(g_rgba, kScreenWidth, kScreenHeight);
}

const PresentTarget kCanvasTarget = {TakePalette, ConvertRows, Show};

}  // namespace

void WebScreenOpen() {
  TellScreenSize(kScreenWidth, kScreenHeight);
  PresentOpen(&kCanvasTarget);
  PresentRefreshNow();
}

void WebScreenRefreshIfDue() { PresentRefreshIfDue(); }

bool WebScreenRefreshWanted() { return PresentRefreshWanted(); }

void WebScreenRefreshNow() { PresentRefreshNow(); }

// What the screen shows now, for the page's shot(): video memory and the DAC themselves.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* tarnek_video_memory() { return VideoMemory(); }
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* tarnek_dac() { return DacTable(); }
