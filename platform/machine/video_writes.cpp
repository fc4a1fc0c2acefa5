// The marks of what was written to the picture since the presenter last looked: one bit a
// screen row, one bit a DAC entry. Set on the program's thread or in an interrupt handler
// delivered elsewhere, taken on the program's thread: atomic words, no lock.
#include <algorithm>
#include <atomic>
#include "platform/machine/devices.h"

namespace {

std::atomic<uint32_t> g_rows[kScreenRowWords];
std::atomic<uint32_t> g_entries[kDacEntryWords];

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

}  // namespace

void VideoMemoryWritten(uint32_t offset, uint32_t bytes) {
  VideoChanged();
  if (bytes == 0 || offset >= uint32_t{kScreenBytes}) return;
  const uint32_t end = std::min<uint32_t>(offset + bytes, kScreenBytes);
  MarkRows(int(offset / kScreenWidth), int((end - 1) / kScreenWidth) + 1);
}

void VideoEverythingWritten() {
  VideoChanged();
  MarkRows(0, kScreenHeight);
  for (auto& word : g_entries) word.fetch_or(~0u, std::memory_order_release);
}

void DacEntryWritten(int entry) {
  VideoChanged();
  g_entries[entry / 32].fetch_or(1u << (entry % 32), std::memory_order_release);
}

void VideoTakeWrites(VideoWrites* writes) {
  for (int i = 0; i < kScreenRowWords; ++i)
    writes->rows[i] = g_rows[i].exchange(0, std::memory_order_acq_rel);
  for (int i = 0; i < kDacEntryWords; ++i)
    writes->entries[i] = g_entries[i].exchange(0, std::memory_order_acq_rel);
}
