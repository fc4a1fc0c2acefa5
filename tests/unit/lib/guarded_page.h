// A Page inside a larger buffer whose margins hold a fixed pattern, so that a test sees
// any write outside the Page, and helpers to list a Page's changed pixels.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lib/draw.h"

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

struct GuardedPage {
  static constexpr int kGuard = 64 * 1024;
  static constexpr uint8_t kGuardByte = 0xA5;
  std::vector<uint8_t> buffer = std::vector<uint8_t>(PAGE_SIZE + 2 * kGuard, kGuardByte);
  uint8_t* page = buffer.data() + kGuard;

  GuardedPage() { std::memset(page, 0, PAGE_SIZE); }
  bool GuardIntact() const {
    auto intact = [](const uint8_t* from, int n) {
      return std::all_of(from, from + n, [](uint8_t b) { return b == kGuardByte; });
    };
    return intact(buffer.data(), kGuard) && intact(page + PAGE_SIZE, kGuard);
  }
  uint8_t At(int x, int y) const { return page[y * PAGE_WIDTH + x]; }
  // The pixels whose byte is not `background`.
  PixelSet Changed(uint8_t background = 0) const {
    PixelSet set;
    for (int i = 0; i < PAGE_SIZE; i++) {
      if (page[i] != background) set.insert({i % PAGE_WIDTH, i / PAGE_WIDTH});
    }
    return set;
  }
};

inline PixelSet Rectangle(int x1, int y1, int x2, int y2) {
  PixelSet set;
  for (int y = y1; y <= y2; y++) {
    for (int x = x1; x <= x2; x++) set.insert({x, y});
  }
  return set;
}

// A region as a list of inclusive rectangles; a single pixel is {x, y, x, y}.
struct Rect {
  int x1, y1, x2, y2;
};
using Region = std::vector<Rect>;

// Empty when the pixels that differ from `background` are exactly the region's pixels;
// otherwise names the first pixel that is wrong.
inline std::string Mismatch(const GuardedPage& g, const Region& region, uint8_t background = 0) {
  for (int y = 0; y < PAGE_HEIGHT; y++) {
    for (int x = 0; x < PAGE_WIDTH; x++) {
      const bool wanted = std::any_of(region.begin(), region.end(), [&](const Rect& r) {
        return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
      });
      if (wanted != (g.At(x, y) != background)) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               (wanted ? "unchanged" : "changed");
      }
    }
  }
  return "";
}
