// Writes to video memory take time: the bus of a display card of the design's time moved
// some 20 MB a second, so a whole screen took most of a frame. Programs that present in a
// loop without waiting for the retrace ran at that pace, and still do here when the
// machine's video bandwidth is set. The bus is a bucket of one screen's worth of writes,
// full at the start and refilled at the bandwidth: writes within it cost the program
// nothing (the first picture is not delayed). A write beyond it makes the program wait
// until the bus has drained: once a screen rather than at every window's copy, so a loop
// paced by the bus keeps its pace and the host wakes once a present.
#include <algorithm>
#include <atomic>
#include "platform/machine/bios.h"
#include "platform/machine/devices.h"

namespace {

uint64_t g_busy_until = 0;  // machine time when the writes made so far have drained
std::atomic<uint64_t> g_changes{0};

}  // namespace

void VideoBandwidthReset() {
  g_busy_until = 0;
  VideoEverythingWritten();
}

void VideoChanged() { g_changes.fetch_add(1, std::memory_order_relaxed); }
uint64_t VideoChangeCount() { return g_changes.load(std::memory_order_relaxed); }

namespace {

// The bus time of `bytes` written through the window.
void TakeBusTime(uint32_t bytes) {
  const uint32_t bandwidth = MachineCurrentSettings().video_bandwidth;
  if (bandwidth == 0) return;
  const uint64_t now = MachineNow();
  const uint64_t bucket = uint64_t{kScreenBytes} * kUnitsPerSecond / bandwidth;
  g_busy_until = std::max(g_busy_until, now) + uint64_t{bytes} * kUnitsPerSecond / bandwidth;
  if (g_busy_until - now > bucket) MachineWaitUntil(g_busy_until);
}

}  // namespace

void VideoWindowWritten(uint32_t bytes) {
  VideoMemoryWritten(uint32_t(VideoWindow() - VideoMemory()), bytes);
  TakeBusTime(bytes);
}

void VideoWindowCopied(uint32_t bytes, uint32_t first, uint32_t end) {
  const uint32_t window = uint32_t(VideoWindow() - VideoMemory());
  VideoWindowToldOf(window, kWindowSize);
  if (first < end) VideoMemoryWritten(window + first, end - first);
  TakeBusTime(bytes);
}
