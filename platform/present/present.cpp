// The shadow of the screen, palette and mode, brought up to date from the machine's marks
// of what was written, and the cadence of the looks: every frame while the program writes,
// every few frames when its writes change nothing, every half second when it writes nothing
// it tells of.
#include "platform/present/present.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include "platform/machine/bios.h"
#include "platform/machine/host.h"

namespace {

const PresentTarget* g_target = nullptr;
uint8_t g_pixels[kScreenBytes];
uint8_t g_dac[kDacBytes];
bool g_graphics = false;
uint32_t g_changed[kScreenRowWords];  // rows differing from what the backend drew
bool g_palette_changed = false;
bool g_whole = true;  // the next take hands everything (a first frame, a repaint)

uint64_t g_last_frame = UINT64_MAX;    // the frame the last refresh looked at
uint64_t g_seen_changes = UINT64_MAX;  // VideoChangeCount at the last look
uint64_t g_last_look = 0;
uint64_t g_last_full = 0;  // the frame of the last look at every row
// Writes through a pointer the program kept are not marked: every row is looked at this
// often, so they still show within half a second.
constexpr uint64_t kFullLookFrames = 30;
// A program that rewrites an unchanged picture every frame: once this many looks in a row
// found nothing new with no input in between, the next ones come every few frames (the
// first change after a still spell shows at most that many frames late).
constexpr int kStillLooks = 4;
constexpr uint64_t kStillLookFrames = 4;
int g_still_looks = 0;

constexpr uint32_t kAllBits = ~0u;

void MarkAllRows() { std::fill(std::begin(g_changed), std::end(g_changed), kAllBits); }

// The marked DAC entries that differ from the shadow, copied into it. True when any did.
bool TakePalette(const uint32_t* entries) {
  const uint8_t* dac = DacTable();
  bool changed = false;
  for (int word = 0; word < kDacEntryWords; ++word) {
    for (uint32_t bits = entries[word]; bits != 0; bits &= bits - 1) {
      const int offset = 3 * (word * 32 + __builtin_ctz(bits));
      if (std::memcmp(g_dac + offset, dac + offset, 3) == 0) continue;
      std::memcpy(g_dac + offset, dac + offset, 3);
      changed = true;
    }
  }
  return changed;
}

// The marked rows that differ from the shadow, copied into it and marked changed.
bool TakeRows(const uint32_t* rows) {
  const uint8_t* video = VideoMemory();
  bool changed = false;
  for (int word = 0; word < kScreenRowWords; ++word) {
    for (uint32_t bits = rows[word]; bits != 0; bits &= bits - 1) {
      const int y = word * 32 + __builtin_ctz(bits);
      if (y >= kScreenHeight) break;
      const int offset = y * kScreenWidth;
      if (std::memcmp(g_pixels + offset, video + offset, kScreenWidth) == 0) continue;
      std::memcpy(g_pixels + offset, video + offset, kScreenWidth);
      g_changed[word] |= 1u << (y % 32);
      changed = true;
    }
  }
  return changed;
}

bool RowChanged(int y) { return (g_changed[y / 32] >> (y % 32)) & 1; }

bool LookDue(uint64_t frame) {
  if (g_whole) return true;
  if (VideoChangeCount() == g_seen_changes && !VideoWritesPending())
    return frame - g_last_full >= kFullLookFrames;
  return g_still_looks < kStillLooks || frame - g_last_look >= kStillLookFrames;
}

}  // namespace

void PresentOpen(const PresentTarget* target) {
  g_target = target;
  g_whole = true;
  g_last_frame = UINT64_MAX;
  g_seen_changes = UINT64_MAX;
  g_still_looks = 0;
}

bool PresentTake() {
  VideoWrites writes;
  VideoTakeWrites(&writes);
  const uint64_t frame = MachineFrameCount();
  if (g_whole || frame - g_last_full >= kFullLookFrames) {
    std::fill(std::begin(writes.rows), std::end(writes.rows), kAllBits);
    std::fill(std::begin(writes.entries), std::end(writes.entries), kAllBits);
    g_last_full = frame;
  }
  bool changed = TakeRows(writes.rows);
  if (TakePalette(writes.entries)) {
    g_palette_changed = true;
    MarkAllRows();  // every pixel may have changed colour
    changed = true;
  }
  if (GraphicsModeSet() != g_graphics) {
    g_graphics = !g_graphics;
    MarkAllRows();  // the picture comes back whole after text mode
    changed = true;
  }
  if (g_whole) {
    g_palette_changed = true;
    MarkAllRows();
    changed = true;
    g_whole = false;
  }
  return changed;
}

void PresentDraw() {
  if (!g_target) return;
  if (g_palette_changed) g_target->palette(g_dac);
  g_palette_changed = false;
  for (int y = 0; g_graphics && y < kScreenHeight; ++y) {
    if (!RowChanged(y)) continue;
    const int first = y;
    while (y < kScreenHeight && RowChanged(y)) ++y;
    g_target->rows(g_pixels, first, y);
  }
  std::fill(std::begin(g_changed), std::end(g_changed), 0u);
}

void PresentShow() {
  if (g_target) g_target->show(g_graphics);
}

void PresentRefreshIfDue() {
  if (!g_target) return;
  const uint64_t frame = MachineFrameCount();
  if (frame == g_last_frame) return;
  g_last_frame = frame;
  if (!LookDue(frame)) return;
  g_seen_changes = VideoChangeCount();
  g_last_look = frame;
  const bool changed = PresentTake();
  g_still_looks = changed ? 0 : std::min(g_still_looks + 1, kStillLooks);
  if (!changed) return;
  PresentDraw();
  PresentShow();
}

bool PresentRefreshWanted() { return g_target && LookDue(MachineFrameCount() + 1); }

void PresentRefreshNow() {
  if (!g_target) return;
  g_last_frame = MachineFrameCount();
  g_seen_changes = VideoChangeCount();
  if (!PresentTake()) return;
  PresentDraw();
  PresentShow();
}

void PresentNoteInput() { g_still_looks = 0; }

void PresentRepaint() { g_whole = true; }
