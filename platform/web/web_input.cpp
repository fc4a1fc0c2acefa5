// Mouse and keys from the page. The mouse comes from the canvas "screen" (and from the
// whole window while a button is held, so a drag that leaves the canvas still ends);
// keys from the whole page, except while a text field of the page has the focus.
//
// Short clicks: a button change reaches the driver only once the state before it has
// been visible for at least two display frames and the program has read it three times
// (one pass of the editor reads the position and each button), so a tap released before
// the program's next poll is still seen, once, also when a pass takes longer than a
// frame. A program that does not read the mouse holds
// nothing back for long. Moves queued behind a held-back change wait with it, so every
// press and release is seen where it happened.
#include "platform/web/web_input.h"
#include <emscripten.h>
#include <emscripten/html5.h>
#include <cstdint>
#include <cstring>
#include "platform/machine/host.h"
#include "platform/web/keymap.h"

namespace {

constexpr int kQueueSize = 256;
constexpr uint64_t kLatchFrames = 2;
constexpr uint64_t kLatchReads = 3;
constexpr uint64_t kUnreadFrames = 10;  // a state not read so often holds the next change this long

struct MouseEvent {
  int x, y;
  int button;  // -1: a move
  bool down;
};

MouseEvent g_queue[kQueueSize];
int g_head = 0;
int g_count = 0;
bool g_latch = true;
uint64_t g_last_change_frame = 0;
uint64_t g_reads_at_change = 0;
int g_held = 0;                // buttons down on the page, for the window-wide moves
bool g_enter_toggled = false;  // the Enter of Alt+Enter is down: its release stays here

// The screen pixel under a page position: x = floor((clientX - content left) * 640 /
// content width), likewise y.
// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(int, ScreenPoint, (double client_x, double client_y), {
  var canvas = document.getElementById("screen");
  if (!canvas) return -1;
  var box = canvas.getBoundingClientRect();
  var style = getComputedStyle(canvas);
  var left = box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
  var top = box.top + parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
  var width = canvas.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  var height = canvas.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
  if (width <= 0 || height <= 0) return -1;
  var x = Math.floor((client_x - left) * 640 / width);
  var y = Math.floor((client_y - top) * 480 / height);
  x = Math.max(-16384, Math.min(16383, x));
  y = Math.max(-16384, Math.min(16383, y));
  return (x + 16384) * 32768 + (y + 16384);
});
// clang-format on

// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(int, TextFieldHasFocus, (), {
  var e = document.activeElement;
  if (!e) return 0;
  if (e.isContentEditable || e.tagName === "TEXTAREA" || e.tagName === "SELECT") return 1;
  if (e.tagName !== "INPUT") return 0;
  return ["button", "checkbox", "file", "radio", "reset", "submit", "image"].indexOf(e.type) < 0 ? 1 : 0;
});
// clang-format on

// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(void, ToggleFullScreen, (), {
  var canvas = document.getElementById("screen");
  if (document.fullscreenElement) document.exitFullscreen();
  else if (canvas && canvas.requestFullscreen) canvas.requestFullscreen();
});
// clang-format on

void Feed(const MouseEvent& e) {
  FeedMousePixel(e.x, e.y);
  if (e.button >= 0) FeedMouseButton(e.button, e.down);
}

void Queue(const MouseEvent& e) {
  if (!g_latch && g_count == 0) return Feed(e);
  MouseEvent* last = g_count > 0 ? &g_queue[(g_head + g_count - 1) % kQueueSize] : nullptr;
  if (e.button < 0 && last && last->button < 0) {  // moves in a row: the newest counts
    *last = e;
    return;
  }
  if (g_count == kQueueSize) return;  // far behind: drop what no one waits for
  g_queue[(g_head + g_count) % kQueueSize] = e;
  ++g_count;
}

bool Position(const EmscriptenMouseEvent* event, MouseEvent* out) {
  const int packed = ScreenPoint(event->clientX, event->clientY);
  if (packed < 0) return false;
  out->x = packed / 32768 - 16384;
  out->y = packed % 32768 - 16384;
  return true;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* on_canvas) {
  const bool canvas = on_canvas != nullptr;
  MouseEvent e{0, 0, -1, false};
  if (!Position(event, &e)) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    if (canvas == (g_held != 0)) return EM_FALSE;  // the canvas alone, or the window in a drag
    Queue(e);
    return EM_FALSE;
  }
  if (event->button != 0 && event->button != 2) return EM_FALSE;
  e.button = event->button == 0 ? 0 : 1;
  e.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  const int bit = 1 << e.button;
  if (e.down && !canvas) return EM_FALSE;
  if (!e.down && !(g_held & bit)) return EM_FALSE;  // pressed elsewhere on the page
  g_held = e.down ? (g_held | bit) : (g_held & ~bit);
  Queue(e);
  return e.down ? EM_TRUE : EM_FALSE;
}

// Alt+Enter toggles full screen and never reaches the program.
bool FullScreenToggle(int type, const EmscriptenKeyboardEvent* event) {
  if (std::strcmp(event->code, "Enter") != 0 && std::strcmp(event->code, "NumpadEnter") != 0)
    return false;
  if (type == EMSCRIPTEN_EVENT_KEYUP) {
    const bool was = g_enter_toggled;
    g_enter_toggled = false;
    return was;
  }
  if (g_enter_toggled) return true;  // its key repeat
  if (!event->altKey) return false;
  g_enter_toggled = true;
  ToggleFullScreen();
  return true;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  if (TextFieldHasFocus() || event->metaKey) return EM_FALSE;
  if (FullScreenToggle(type, event)) return EM_TRUE;
  uint8_t bytes[2];
  const int count = WebScanBytes(event->code, type == EMSCRIPTEN_EVENT_KEYDOWN, bytes);
  for (int i = 0; i < count; ++i) FeedKeyboardByte(bytes[i]);
  return count > 0 ? EM_TRUE : EM_FALSE;
}

}  // namespace

void WebInputOpen(bool latch) {
  g_latch = latch;
  g_head = g_count = g_held = 0;
  const char* canvas = "#screen";
  const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  void* on_canvas = reinterpret_cast<void*>(1);
  emscripten_set_mousedown_callback(canvas, on_canvas, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas, on_canvas, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(window, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(window, nullptr, EM_FALSE, OnMouse);
  emscripten_set_keydown_callback(window, nullptr, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(window, nullptr, EM_TRUE, OnKey);
}

void WebInputPoll() {
  const uint64_t frame = MachineFrameCount();
  while (g_count > 0) {
    const MouseEvent& e = g_queue[g_head];
    if (e.button >= 0 && g_latch) {
      const bool read = MouseStateReads() >= g_reads_at_change + kLatchReads;
      if (frame < g_last_change_frame + (read ? kLatchFrames : kUnreadFrames)) return;
      g_last_change_frame = frame;
      g_reads_at_change = MouseStateReads();
    }
    Feed(e);
    g_head = (g_head + 1) % kQueueSize;
    --g_count;
  }
}
