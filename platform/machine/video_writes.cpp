// The marks of what was written to the picture since the presenter last looked: one bit a
// screen row, one bit a DAC entry. Set on the program's thread or in an interrupt handler
// delivered elsewhere, taken on the program's thread: atomic words, no lock.
// A window handed out (or moved) may be written through: it is pending, counted as
// written at the next take, unless a copy into it tells first what it changed.
#include <algorithm>
#include <atomic>
#include "platform/machine/devices.h"

namespace {

std::atomic<uint32_t> g_rows[kScreenRowWords];
std::atomic<uint32_t> g_entries[kDacEntryWords];
// The window handed out last and not yet told of: offset << 32 | bytes, 0 for none.
std::atomic<uint64_t> g_pending{0};

uint64_t Range(uint32_t offset, uint32_t bytes) { return uint64_t{offset} << 32 | bytes; }

// Bits [first, end) of one 32-bit word, 0 <= first < end <= 32.
uint32_t Bits(int first, int end) {
  const uint32_t below_end = end == 32 ? ~0u : (1u << end) - 1;
  return below_end & ~((1u << first) - 1);
}

void MarkRows(int first, int end) {
  for (int word = first / 32; word * 32 < end; ++word) {
    const int low = std::max(first - word * 32, 0), high = std::min(end - word * 32, 32);
    g_rows[word].fetch_or(Bits(low, high), std::memory_order_release);
  }
}

// The rows under bytes [offset, offset + bytes) of video memory (those of the screen).
void MarkBytes(uint32_t offset, uint32_t bytes) {
  if (bytes == 0 || offset >= uint32_t{kScreenBytes}) return;
  const uint32_t end = std::min<uint32_t>(offset + bytes, kScreenBytes);
  MarkRows(int(offset / kScreenWidth), int((end - 1) / kScreenWidth) + 1);
}

}  // namespace

void VideoMemoryWritten(uint32_t offset, uint32_t bytes) {
  VideoChanged();
  MarkBytes(offset, bytes);
}

void VideoWindowHandedOut(uint32_t offset, uint32_t bytes) {
  const uint64_t range = Range(offset, bytes);
  const uint64_t before = g_pending.exchange(range);
  if (before != 0 && before != range) VideoMemoryWritten(uint32_t(before >> 32), uint32_t(before));
}

void VideoWindowToldOf(uint32_t offset, uint32_t bytes) {
  uint64_t range = Range(offset, bytes);
  g_pending.compare_exchange_strong(range, 0);
}

bool VideoWritesPending() { return g_pending.load() != 0; }

void VideoEverythingWritten() {
  VideoChanged();
  g_pending.store(0);
  MarkRows(0, kScreenHeight);
  for (auto& word : g_entries) word.fetch_or(~0u, std::memory_order_release);
}

void DacEntryWritten(int entry) {
  VideoChanged();
  g_entries[entry / 32].fetch_or(1u << (entry % 32), std::memory_order_release);
}

void VideoTakeWrites(VideoWrites* writes) {
  // A pending window is taken as written without moving the change count on: it was
  // looked at for being pending.
  if (const uint64_t pending = g_pending.exchange(0))
    MarkBytes(uint32_t(pending >> 32), uint32_t(pending));
  for (int i = 0; i < kScreenRowWords; ++i)
    writes->rows[i] = g_rows[i].exchange(0, std::memory_order_acq_rel);
  for (int i = 0; i < kDacEntryWords; ++i)
    writes->entries[i] = g_entries[i].exchange(0, std::memory_order_acq_rel);
}
