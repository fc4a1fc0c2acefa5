// A still picture for an idle program: while the window has shown the same picture for a
// while with no input, a program that polls for input, finds nothing and then waits for
// the retrace gets its retrace every few frames instead of every frame, until input
// arrives. Such a loop redraws the same screen each pass; the host then wakes for it
// a few times less often. A program with a timer handler of its own keeps every retrace
// (it has a clock to tell them by), and so does a retrace wait without an input poll
// before it (a delay counted in retraces).
#include <atomic>
#include "platform/machine/devices.h"

namespace {

constexpr uint64_t kStillFrames = 4;   // one retrace every 4 frames: 15 a second
constexpr uint64_t kQuietFrames = 60;  // no input for a second first

std::atomic<bool (*)()> g_still{nullptr};
std::atomic<bool> g_waiting{false};    // in a still picture's longer retrace wait
std::atomic<bool> g_idle_poll{false};  // an input poll found nothing since the last retrace wait
uint64_t g_serial_seen = 0;            // MachineInputSerial at the previous retrace wait
uint64_t g_input_frame = kNever;       // the frame it was seen to move on at, if it was

// No input for kQuietFrames, by the input serial seen at retrace waits.
bool Quiet() {
  const uint64_t serial = MachineInputSerial(), frame = MachineFrameCount();
  if (serial != g_serial_seen) {
    g_serial_seen = serial;
    g_input_frame = frame;
  }
  return g_input_frame == kNever || frame - g_input_frame >= kQuietFrames;
}

}  // namespace

void MachineSetDisplayStill(bool (*still)()) { g_still.store(still); }

void StillDisplayReset() {
  g_still.store(nullptr);
  g_idle_poll.store(false);
  g_waiting.store(false);
  g_serial_seen = MachineInputSerial();
  g_input_frame = kNever;
}

bool MachineStillWaiting() { return g_waiting.load(); }

void StillNoteIdlePoll() { g_idle_poll.store(true); }

uint64_t StillRetraceStart(uint64_t start) {
  const bool idle = g_idle_poll.exchange(false);
  bool (*const still)() = g_still.load();
  if (!idle || !still || ProgramHearsTicks() || !Quiet() || !still()) return start;
  const uint64_t late = start + (kStillFrames - 1) * kFrameUnits;
  const uint64_t serial = MachineInputSerial();
  g_waiting.store(true);
  while (MachineNow() < late && MachineInputSerial() == serial) CurrentBackend()->wait_until(late);
  g_waiting.store(false);
  const uint64_t now = MachineNow();
  return now <= start ? start : now >= late ? late : now;
}
