// The console: a queue of typed keys (ASCII) and text output on standard output.
#include "platform/machine/console.h"
#include <cstdio>
#include <mutex>
#include "platform/machine/devices.h"

namespace {

constexpr int kQueueSize = 4096;

uint8_t g_keys[kQueueSize];
uint64_t g_typed_at[kQueueSize];
// The queue is a ring: g_head is the oldest key and the next one goes to (g_head + g_count) %
// kQueueSize. With g_head 4095 and g_count 2, the keys sit in slots 4095 and 0, and the next goes
// to slot 1.
int g_head = 0;
int g_count = 0;
std::mutex g_mutex;

bool TakeKey(uint8_t* key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_count == 0) return false;
  *key = g_keys[g_head];
  g_head = (g_head + 1) % kQueueSize;
  --g_count;
  return true;
}

bool HaveKey() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_count > 0;
}

}  // namespace

void ConsoleReset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_head = 0;
  g_count = 0;
}

void ConsolePutKeyAt(uint8_t key, uint64_t typed_at) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The new key is lost and the older ones stay; nobody is notified, since nothing arrived.
    if (g_count == kQueueSize) return;  // the type-ahead buffer is full
    g_keys[(g_head + g_count) % kQueueSize] = key;
    g_typed_at[(g_head + g_count) % kQueueSize] = typed_at;
    ++g_count;
  }
  // Called with g_mutex released: this may run the input waker, and the mutex cannot be locked
  // twice by one thread.
  MachineNotifyInput();
}

void ConsolePutKey(uint8_t key) { ConsolePutKeyAt(key, MachineNow()); }

void ConsoleDropKeysBeforePress() {
  if (!MachineCurrentSettings().drop_typeahead) return;
  const uint64_t press = MouseLastPressFedAt();
  std::lock_guard<std::mutex> lock(g_mutex);
  // Stops at the first key typed at or after the press, so everything behind it stays too.
  while (g_count > 0 && g_typed_at[g_head] < press) {
    g_head = (g_head + 1) % kQueueSize;
    --g_count;
  }
}

void FeedConsoleKey(uint8_t key) { ConsolePutKey(key); }

bool ConsoleKeyAvailable() {
  MachinePoll();
  if (HaveKey()) return true;
  // This may wait, and a key can arrive meanwhile, hence the second look.
  MachinePollFoundNothing();
  return HaveKey();
}

uint8_t ConsoleReadKey() {
  MachinePoll();
  uint8_t key = 0;
  while (!TakeKey(&key)) MachineWaitForInput(false);
  return key;
}

void ConsoleWrite(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}
