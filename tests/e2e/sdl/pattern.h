// The test picture of the window tests: 8 x 4 blocks of 80 x 120 pixels, block k in
// colour k + 1, with single marker pixels in two corners. Shared by the program that
// draws it and the program that looks for it in a screenshot.
#pragma once
#include <cstdint>

constexpr int kPatternWidth = 640;
constexpr int kPatternHeight = 480;
constexpr uint8_t kTopLeftMarker = 40;
constexpr uint8_t kBottomRightMarker = 41;

inline uint8_t PatternIndex(int x, int y) {
  if (x == 0 && y == 0) return kTopLeftMarker;
  if (x == kPatternWidth - 1 && y == kPatternHeight - 1) return kBottomRightMarker;
  return static_cast<uint8_t>(x / 80 + 8 * (y / 120) + 1);
}

// The 6-bit DAC value of colour `index`, component 0 red, 1 green, 2 blue.
inline uint8_t PatternDac(int index, int component) {
  if (index == kTopLeftMarker) return component == 0 ? 63 : 0;
  if (index == kBottomRightMarker) return component == 2 ? 63 : 0;
  const int multiplier[3] = {5, 11, 23};
  return static_cast<uint8_t>((index * multiplier[component] + 7 * component) & 63);
}

// What the window shows for a 6-bit value.
inline uint8_t PatternRgb(int index, int component) {
  return static_cast<uint8_t>(PatternDac(index, component) * 255 / 63);
}
