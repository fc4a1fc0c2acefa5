// The keyboard controller: bytes wait in a queue and reach port 60h one per IRQ 1; the
// default vector 9 handler turns them into console keys (US layout, shift state).
#include <atomic>
#include <mutex>
#include "platform/machine/devices.h"

namespace {

constexpr int kQueueSize = 1024;

struct KeyboardQueue {
  uint8_t code[kQueueSize];
  uint64_t fed_at[kQueueSize];
  int head = 0;
  int count = 0;
};

KeyboardQueue g_queue;
std::mutex g_queue_mutex;
std::atomic<int> g_queued{0};  // g_queue.count, read without the lock by the waits
std::atomic<uint8_t> g_port60{0};
std::atomic<uint64_t> g_port60_fed_at{0};  // when the byte in port 60h was typed
bool g_shift_left = false;
bool g_shift_right = false;
bool g_ctrl_left = false;
bool g_ctrl_right = false;
bool g_extended = false;

// Scan codes 00h..39h: the plain and the shifted character (0: no character).
const char kPlain[] =
    "\0\x1b"
    "1234567890-=\b\t"
    "qwertyuiop[]\r\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 ";
const char kShifted[] =
    "\0\x1b"
    "!@#$%^&*()_+\b\t"
    "QWERTYUIOP{}\r\0"
    "ASDFGHJKL:\"~\0|"
    "ZXCVBNM<>?\0*\0 ";
static_assert(sizeof(kPlain) == 0x3A + 1 && sizeof(kShifted) == 0x3A + 1);

}  // namespace

void KeyboardReset() {
  std::lock_guard<std::mutex> lock(g_queue_mutex);
  g_queue.head = 0;
  g_queue.count = 0;
  g_queued.store(0);
  g_port60.store(0);
  g_shift_left = g_shift_right = g_extended = false;
  g_ctrl_left = g_ctrl_right = false;
  g_port60_fed_at.store(0);
}

int KeyScanBytes(uint8_t make_code, bool extended, bool down, uint8_t bytes[2]) {
  const uint8_t code = down ? make_code : static_cast<uint8_t>(make_code | 0x80);
  if (!extended) {
    bytes[0] = code;
    return 1;
  }
  bytes[0] = 0xE0;
  bytes[1] = code;
  return 2;
}

void FeedKeyboardByte(uint8_t code) {
  {
    std::lock_guard<std::mutex> lock(g_queue_mutex);
    if (g_queue.count == kQueueSize) return;  // the controller's buffer is full
    const int slot = (g_queue.head + g_queue.count) % kQueueSize;
    g_queue.code[slot] = code;
    g_queue.fed_at[slot] = MachineNow();
    g_queued.store(++g_queue.count);
  }
  MachineThreadWake();
}

bool KeyboardPending(uint64_t* fed_at) {
  if (g_queued.load() == 0) return false;
  std::lock_guard<std::mutex> lock(g_queue_mutex);
  if (g_queue.count == 0) return false;
  *fed_at = g_queue.fed_at[g_queue.head];
  return true;
}

uint8_t KeyboardLatchNext() {
  std::lock_guard<std::mutex> lock(g_queue_mutex);
  if (g_queue.count > 0) {
    g_port60.store(g_queue.code[g_queue.head]);
    g_port60_fed_at.store(g_queue.fed_at[g_queue.head]);
    g_queue.head = (g_queue.head + 1) % kQueueSize;
    g_queued.store(--g_queue.count);
  }
  return g_port60.load();
}

uint8_t KeyboardPort() { return g_port60.load(); }

void KeyboardToConsole(uint8_t code) {
  if (code == 0xE0 || code == 0xE1) {
    g_extended = true;
    return;
  }
  const bool extended = g_extended;
  g_extended = false;
  const bool release = code & 0x80;
  const uint8_t key = code & 0x7F;
  if (key == 0x2A && !extended) g_shift_left = !release;
  if (key == 0x36 && !extended) g_shift_right = !release;
  if (key == 0x1D) (extended ? g_ctrl_right : g_ctrl_left) = !release;
  if (release || key > 0x39) return;
  // Of the extended keys only keypad Enter and keypad '/' carry a character.
  if (extended && key != 0x1C && key != 0x35) return;
  const bool shift = (g_shift_left || g_shift_right) && !extended;
  char c = shift ? kShifted[key] : kPlain[key];
  // Ctrl with a letter gives its control code, as the BIOS does (Ctrl+Z is 26).
  if ((g_ctrl_left || g_ctrl_right) && !extended &&
      ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
    c = static_cast<char>(c & 0x1F);
  if (c != 0) ConsolePutKeyAt(static_cast<uint8_t>(c), g_port60_fed_at.load());
}
