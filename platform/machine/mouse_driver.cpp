// The INT 33h mouse driver: position in driver units (8 per screen pixel), two buttons,
// a range the position is kept in, the show/hide counter and the sensitivity.
#include <algorithm>
#include <atomic>
#include <mutex>
#include "platform/machine/devices.h"

namespace {

struct MouseState {
  int x, y;
  int min_x, max_x, min_y, max_y;
  uint8_t buttons;  // bit 0 left, bit 1 right
  int shown;        // the driver's cursor is visible while this is 0
  uint16_t mickeys_x, mickeys_y;
};

MouseState g_mouse;
std::atomic<uint64_t> g_generation{0};  // moves with every change fed in
uint64_t g_generation_seen = ~0ull;     // as of the previous state poll

// The short-click latch: button states fed in wait here and are shown to function 3
// one after the other, each once the one before has been shown for two frames and to
// three reads, so a press and release that both arrive between two polls are still seen
// as a click: by a program that reads the position and then each button in a pass, also
// when its polls come late (a loaded machine).
constexpr int kLatchQueue = 32;
constexpr uint64_t kLatchUnits = 2 * kFrameUnits;
constexpr int kLatchReads = 3;
struct ButtonChange {
  uint8_t buttons;
  uint64_t fed_at;
};
struct Latch {
  ButtonChange queue[kLatchQueue];
  int head, count;
  uint8_t shown;      // what function 3 reports
  uint64_t shown_at;  // when it was first reported
  int reads;          // how often it was reported
};
Latch g_latch;
std::mutex g_latch_mutex;
uint64_t g_press_fed_at = 0;  // feed time of the press the program saw last

// Shows the next waiting change when the shown state has had its two frames. True
// when the state shown changed.
bool LatchAdvance(uint64_t now) {
  std::lock_guard<std::mutex> lock(g_latch_mutex);
  if (g_latch.count == 0 || now < g_latch.shown_at + kLatchUnits || g_latch.reads < kLatchReads)
    return false;
  const ButtonChange next = g_latch.queue[g_latch.head];
  g_latch.head = (g_latch.head + 1) % kLatchQueue;
  --g_latch.count;
  if (next.buttons & ~g_latch.shown) g_press_fed_at = next.fed_at;
  g_latch.shown = next.buttons;
  g_latch.shown_at = now;
  g_latch.reads = 0;
  return true;
}

// A full queue folds the newest change into the last one waiting: the final state is
// never lost.
void LatchFeed(uint8_t buttons, uint64_t now) {
  std::lock_guard<std::mutex> lock(g_latch_mutex);
  if (g_latch.count == kLatchQueue) {
    g_latch.queue[(g_latch.head + g_latch.count - 1) % kLatchQueue] = {buttons, now};
    return;
  }
  g_latch.queue[(g_latch.head + g_latch.count++) % kLatchQueue] = {buttons, now};
}

uint8_t ShownButtons() {
  if (!MachineCurrentSettings().click_latch) return g_mouse.buttons;
  std::lock_guard<std::mutex> lock(g_latch_mutex);
  ++g_latch.reads;
  return g_latch.shown;
}

void Clamp() {
  g_mouse.x = std::clamp(g_mouse.x, g_mouse.min_x, g_mouse.max_x);
  g_mouse.y = std::clamp(g_mouse.y, g_mouse.min_y, g_mouse.max_y);
}

void DriverReset() {
  g_mouse.min_x = 0;
  g_mouse.max_x = 8 * (kScreenWidth - 1);
  g_mouse.min_y = 0;
  g_mouse.max_y = 8 * (kScreenHeight - 1);
  g_mouse.x = 8 * kScreenWidth / 2;
  g_mouse.y = 8 * kScreenHeight / 2;
  g_mouse.shown = -1;
  g_mouse.mickeys_x = 8;
  g_mouse.mickeys_y = 16;
}

void SetRange(int* low, int* high, int16_t a, int16_t b) {
  *low = std::min<int>(a, b);
  *high = std::max<int>(a, b);
  Clamp();
}

// Function 3. A poll that finds nothing new since the previous one lets the host rest.
void State(CpuRegs* regs) {
  MachinePoll();
  const bool latched = MachineCurrentSettings().click_latch && LatchAdvance(MachineNow());
  if (!latched && g_generation.load() == g_generation_seen) {
    MachinePollFoundNothing();
    if (MachineCurrentSettings().click_latch) LatchAdvance(MachineNow());
  }
  g_generation_seen = g_generation.load();
  regs->w.bx = ShownButtons();
  regs->w.cx = static_cast<uint16_t>(g_mouse.x);
  regs->w.dx = static_cast<uint16_t>(g_mouse.y);
}

}  // namespace

void MouseReset() {
  DriverReset();
  g_mouse.buttons = 0;
  g_generation_seen = ~0ull;
  std::lock_guard<std::mutex> lock(g_latch_mutex);
  g_latch = Latch{};
  g_latch.reads = kLatchReads;  // the state at the start needs no showing
  g_press_fed_at = 0;
}

void MouseDriver(CpuRegs* regs) {
  // Without a driver nothing answers: a reset leaves AX at 0.
  if (!MachineCurrentSettings().mouse) return;
  switch (regs->w.ax) {
    case 0x00:
      DriverReset();
      regs->w.ax = 0xFFFF;
      regs->w.bx = 2;
      return;
    case 0x01:
      if (g_mouse.shown < 0) ++g_mouse.shown;
      return;
    case 0x02: --g_mouse.shown; return;
    case 0x03: return State(regs);
    case 0x04:
      g_mouse.x = static_cast<int16_t>(regs->w.cx);
      g_mouse.y = static_cast<int16_t>(regs->w.dx);
      Clamp();
      return;
    case 0x07: return SetRange(&g_mouse.min_x, &g_mouse.max_x, regs->w.cx, regs->w.dx);
    case 0x08: return SetRange(&g_mouse.min_y, &g_mouse.max_y, regs->w.cx, regs->w.dx);
    case 0x0F:
      g_mouse.mickeys_x = regs->w.cx;
      g_mouse.mickeys_y = regs->w.dx;
      return;
    default: return;
  }
}

void FeedMousePixel(int x, int y) {
  g_mouse.x = 8 * x;
  g_mouse.y = 8 * y;
  Clamp();
  g_generation.fetch_add(1);
  MachineNotifyInput();
}

void FeedMouseButton(int button, bool down) {
  if (button < 0 || button > 1) return;
  const uint8_t bit = static_cast<uint8_t>(1 << button);
  const uint8_t before = g_mouse.buttons;
  g_mouse.buttons = down ? (g_mouse.buttons | bit) : (g_mouse.buttons & ~bit);
  if (g_mouse.buttons != before) {
    const uint64_t now = MachineNow();
    if (MachineCurrentSettings().click_latch) {
      LatchFeed(g_mouse.buttons, now);
    } else if (down) {
      std::lock_guard<std::mutex> lock(g_latch_mutex);
      g_press_fed_at = now;
    }
  }
  g_generation.fetch_add(1);
  MachineNotifyInput();
}

uint64_t MouseLastPressFedAt() {
  std::lock_guard<std::mutex> lock(g_latch_mutex);
  return g_press_fed_at;
}
