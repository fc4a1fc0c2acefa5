// Mouse and keys from the page. The mouse comes from the canvas "screen" (and from the
// whole window while a button is held, so a drag that leaves the canvas still ends);
// keys while the canvas has the focus, but for the browser's own keys (reload, full
// screen, zoom, its tools, the address bar), which always reach the browser.
//
// Ctrl+Z (undo), Ctrl+Y and Ctrl+Shift+Z (redo) go to the host as requests, as in a
// window; the short-click rule is the mouse driver's (the machine's settings).
#include "platform/web/web_input.h"
#include <emscripten.h>
#include <emscripten/html5.h>
#include <cstdint>
#include <cstring>
#include "platform/machine/host.h"
#include "platform/machine/hostlink.h"
#include "platform/web/keymap.h"

namespace {

int g_held = 0;                         // buttons down on the page, for the window-wide moves
bool g_enter_toggled = false;           // the Enter of Alt+Enter is down: its release stays here
const char* g_shortcut_code = nullptr;  // the letter of an undo or redo held down

// The screen pixel under a page position: x = floor((clientX - content left) * screen
// width / content width), likewise y.
// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(int, ScreenPoint, (double client_x, double client_y, int screen_width, int screen_height), {
  var canvas = document.getElementById("screen");
  if (!canvas) return -1;
  var box = canvas.getBoundingClientRect();
  var style = getComputedStyle(canvas);
  var left = box.left + parseFloat(style.borderLeftWidth) + parseFloat(style.paddingLeft);
  var top = box.top + parseFloat(style.borderTopWidth) + parseFloat(style.paddingTop);
  var width = canvas.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
  var height = canvas.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
  if (width <= 0 || height <= 0) return -1;
  var x = Math.floor((client_x - left) * screen_width / width);
  var y = Math.floor((client_y - top) * screen_height / height);
  x = Math.max(-16384, Math.min(16383, x));
  y = Math.max(-16384, Math.min(16383, y));
  return (x + 16384) * 32768 + (y + 16384);
});
// clang-format on

// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(int, CanvasHasFocus, (), {
  var canvas = document.getElementById("screen");
  return canvas && document.activeElement === canvas ? 1 : 0;
});
// clang-format on

// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(void, ToggleFullScreen, (), {
  var stage = document.getElementById("stage") || document.getElementById("screen");
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage && stage.requestFullscreen) stage.requestFullscreen();
});
// clang-format on

struct MouseEvent {
  int x, y;
  int button;  // -1: a move
  bool down;
};

void Feed(const MouseEvent& e) {
  FeedMousePixel(e.x, e.y);
  if (e.button >= 0) FeedMouseButton(e.button, e.down);
}

bool Position(const EmscriptenMouseEvent* event, MouseEvent* out) {
  const int packed = ScreenPoint(event->clientX, event->clientY, kScreenWidth, kScreenHeight);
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
    Feed(e);
    return EM_FALSE;
  }
  if (event->button != 0 && event->button != 2) return EM_FALSE;
  e.button = event->button == 0 ? 0 : 1;
  e.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  const int bit = 1 << e.button;
  if (e.down && !canvas) return EM_FALSE;
  if (!e.down && !(g_held & bit)) return EM_FALSE;  // pressed elsewhere on the page
  g_held = e.down ? (g_held | bit) : (g_held & ~bit);
  Feed(e);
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

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo: the host takes them, and the letter's
// press, repeats and release never reach the program.
bool HostShortcut(int type, const EmscriptenKeyboardEvent* event) {
  if (!MachineCurrentSettings().host_shortcuts) return false;
  if (g_shortcut_code && std::strcmp(event->code, g_shortcut_code) == 0) {
    if (type == EMSCRIPTEN_EVENT_KEYUP) g_shortcut_code = nullptr;
    return true;
  }
  if (type != EMSCRIPTEN_EVENT_KEYDOWN || !event->ctrlKey || event->altKey) return false;
  if (std::strcmp(event->code, "KeyZ") == 0) {
    HostPostRequest(event->shiftKey ? HostRequest::Redo : HostRequest::Undo);
    g_shortcut_code = "KeyZ";
  } else if (std::strcmp(event->code, "KeyY") == 0 && !event->shiftKey) {
    HostPostRequest(HostRequest::Redo);
    g_shortcut_code = "KeyY";
  } else {
    return false;
  }
  return true;
}

// Keys of the browser itself: reload, full screen, zoom, its tools, the address bar.
// They reach the browser, and never the program.
bool BrowserKey(const EmscriptenKeyboardEvent* event) {
  static const char* const kAlways[] = {"F5", "F11", "F12"};
  static const char* const kWithControl[] = {"KeyR",   "KeyL",      "Equal",          "Minus",
                                             "Digit0", "NumpadAdd", "NumpadSubtract", "Numpad0"};
  for (const char* key : kAlways)
    if (std::strcmp(event->code, key) == 0) return true;
  if (!event->ctrlKey || event->altKey) return false;
  for (const char* key : kWithControl)
    if (std::strcmp(event->code, key) == 0) return true;
  return false;
}

}  // namespace

// The page's Play button: what F5 does in a window (in the page F5 is the browser's key).
// A button is no key of the emulated PC, so it needs no setting; the classic editor
// ignores the request.
extern "C" EMSCRIPTEN_KEEPALIVE void tarnek_host_play() { HostPostRequest(HostRequest::Play); }

namespace {

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void*) {
  if (!CanvasHasFocus() || event->metaKey || BrowserKey(event)) return EM_FALSE;
  if (FullScreenToggle(type, event)) return EM_TRUE;
  if (HostShortcut(type, event)) return EM_TRUE;
  uint8_t bytes[2];
  const int count = WebScanBytes(event->code, type == EMSCRIPTEN_EVENT_KEYDOWN, bytes);
  for (int i = 0; i < count; ++i) FeedKeyboardByte(bytes[i]);
  return count > 0 ? EM_TRUE : EM_FALSE;
}

}  // namespace

void WebInputOpen() {
  g_held = 0;
  g_shortcut_code = nullptr;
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
