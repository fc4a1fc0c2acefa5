// The record of device accesses that tests inspect.
#include <atomic>
#include <mutex>
#include <vector>
#include "platform/machine/devices.h"

namespace {

constexpr size_t kMaxEvents = 4 * 1024 * 1024;

std::atomic<bool> g_tracing{false};
std::mutex g_mutex;

std::vector<TraceEvent>& Events() {
  static std::vector<TraceEvent>* events = new std::vector<TraceEvent>;   // outlives handlers at exit
  return *events;
}

}  // namespace

bool Tracing() { return g_tracing.load(std::memory_order_relaxed); }

void TraceRecord(const TraceEvent& event) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_tracing.load() && Events().size() < kMaxEvents) Events().push_back(event);
}

void TraceStart() {
  std::lock_guard<std::mutex> lock(g_mutex);
  Events().clear();
  g_tracing.store(true);
}

void TraceStop() { g_tracing.store(false); }

void TraceReset() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_tracing.store(false);
  Events().clear();
  Events().shrink_to_fit();
}

int TraceCount() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return static_cast<int>(Events().size());
}

const TraceEvent& TraceAt(int index) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Events().at(static_cast<size_t>(index));
}
