// Host events into the emulated machine. Mouse positions go through the letterbox to
// screen pixels; keys become set 1 scan codes on port 60h; Alt+Enter stays with the
// window (full screen), the undo and redo keys with the host; closing the window ends
// the program with status 0.
#include "platform/sdl/events.h"
#include <SDL.h>
#include "platform/machine/exit.h"
#include "platform/machine/host.h"
#include "platform/machine/hostlink.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/window.h"

namespace {

bool g_enter_toggled = false;  // the Enter of Alt+Enter is down: its release stays here too
SDL_Scancode g_shortcut_key = SDL_SCANCODE_UNKNOWN;  // the letter of an undo or redo held

void FeedPosition(int window_x, int window_y) {
  int x = 0, y = 0;
  WindowPointToScreen(window_x, window_y, &x, &y);
  FeedMousePixel(x, y);
}

bool HandleButton(const SDL_MouseButtonEvent& event) {
  int button = -1;
  if (event.button == SDL_BUTTON_LEFT) button = 0;
  if (event.button == SDL_BUTTON_RIGHT) button = 1;
  if (button < 0) return false;
  FeedPosition(event.x, event.y);
  FeedMouseButton(button, event.state == SDL_PRESSED);
  return true;
}

// Alt+Enter toggles full screen and never reaches the program.
bool IsFullScreenToggle(const SDL_KeyboardEvent& event) {
  if (event.keysym.scancode != SDL_SCANCODE_RETURN) return false;
  if (event.type == SDL_KEYUP) {
    const bool was = g_enter_toggled;
    g_enter_toggled = false;
    return was;
  }
  if (g_enter_toggled) return true;  // its key repeat
  if (!(event.keysym.mod & KMOD_ALT)) return false;
  g_enter_toggled = true;
  WindowToggleFullScreen();
  return true;
}

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, F5 plays the map: the host takes them, and
// the key's press, repeats and release never reach the program.
bool IsHostShortcut(const SDL_KeyboardEvent& event) {
  if (!MachineCurrentSettings().host_shortcuts) return false;
  const SDL_Scancode key = event.keysym.scancode;
  if (key == g_shortcut_key) {
    if (event.type == SDL_KEYUP) g_shortcut_key = SDL_SCANCODE_UNKNOWN;
    return true;
  }
  if (event.type != SDL_KEYDOWN) return false;
  if (key == SDL_SCANCODE_F5 && !(event.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_SHIFT))) {
    HostPostRequest(HostRequest::Play);
    g_shortcut_key = key;
    return true;
  }
  if (!(event.keysym.mod & KMOD_CTRL) || (event.keysym.mod & KMOD_ALT)) return false;
  const bool shift = event.keysym.mod & KMOD_SHIFT;
  if (key == SDL_SCANCODE_Z) HostPostRequest(shift ? HostRequest::Redo : HostRequest::Undo);
  else if (key == SDL_SCANCODE_Y && !shift) HostPostRequest(HostRequest::Redo);
  else return false;
  g_shortcut_key = key;
  return true;
}

bool HandleKey(const SDL_KeyboardEvent& event) {
  if (IsFullScreenToggle(event)) return false;
  if (IsHostShortcut(event)) return true;
  uint8_t bytes[2];
  const int count = PcScanBytes(event.keysym.scancode, event.type == SDL_KEYDOWN, bytes);
  for (int i = 0; i < count; ++i) FeedKeyboardByte(bytes[i]);
  return count > 0;
}

bool HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: HostEndByWindow();
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED: WindowMarkDirty(); return false;
    default: return false;
  }
}

bool HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: HostEndByWindow();
    case SDL_WINDOWEVENT: return HandleWindowEvent(event.window);
    case SDL_MOUSEMOTION: FeedPosition(event.motion.x, event.motion.y); return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return HandleButton(event.button);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return HandleKey(event.key);
    default: return false;
  }
}

}  // namespace

bool PumpEvents() {
  bool input = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) input |= HandleEvent(event);
  return input;
}

bool WaitForEvent(int ms) {
  SDL_Event event;
  if (!SDL_WaitEventTimeout(&event, ms)) return false;
  const bool handled = HandleEvent(event);
  const bool pumped = PumpEvents();  // always drain the rest of the queue too
  return handled || pumped;
}
