// A true-colour tile sheet like hand-drawn or photographed art: smooth value noise in
// each channel, tile by tile of its own hue, with outlines; tens of thousands of colours.
#pragma once
#include <png.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tool/hostfiles.h"

// Sums four octaves of value noise on lattices of 32, 16, 8 and 4 pixels, weighted 1, 1/2, 1/3 and
// 1/4; dividing by the sum of the weights keeps the result within 0..1. Coordinates must not be
// negative, as / and % round towards zero.
inline double Noise(int x, int y, int seed) {
  const auto hash = [seed](int i, int j) {
    uint32_t h = uint32_t(i) * 374761393u + uint32_t(j) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return double((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
  };
  double value = 0, weight = 0;
  for (int octave = 0, cell = 32; octave < 4; octave++, cell /= 2) {
    const int i = x / cell, j = y / cell;
    const double fx = double(x % cell) / cell, fy = double(y % cell) / cell;
    // Neighbouring cells share their corner values, so the blend has no step between them: at x =
    // 40 and cell 32, i is 1 and fx 0.25.
    const double top = hash(i, j) * (1 - fx) + hash(i + 1, j) * fx;
    const double bottom = hash(i, j + 1) * (1 - fx) + hash(i + 1, j + 1) * fx;
    const double w = 1.0 / (octave + 1);
    value += w * (top * (1 - fy) + bottom * fy);
    weight += w;
  }
  return value / weight;
}

inline std::vector<uint8_t> TrueColourSheet(int tiles, int* width, int* height) {
  *width = 160;
  *height = 16 * ((tiles + 9) / 10);
  std::vector<uint8_t> rgba(size_t(*width) * *height * 4);
  for (int y = 0; y < *height; y++)
    for (int x = 0; x < *width; x++) {
      const int t = y / 16 * 10 + x / 16;
      // The fraction of t * 0.618034 is taken as part of a full turn: 0.618 for tile 1, 0.236 for
      // tile 2, so neighbours differ clearly in hue.
      const double hue = (t * 0.618034 - std::floor(t * 0.618034)) * 6.283185;
      const double n = Noise(x, y, 1), m = Noise(x, y, 2);
      const bool edge = x % 16 == 0 || y % 16 == 15;
      uint8_t* p = &rgba[(size_t(y) * *width + x) * 4];
      for (int k = 0; k < 3; k++) {
        // The channels lie a third of a turn apart, and base stays within 0.15..0.85.
        const double base = 0.5 + 0.35 * std::cos(hue + k * 2.094395);
        const double v = edge ? base * 0.3 : base * (0.55 + 0.45 * n) + 0.15 * (m - 0.5);
        p[k] = uint8_t(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255));
      }
      p[3] = 255;
    }
  return rgba;
}

// RGBA pixels, 4 bytes a pixel row by row, as the bytes of a PNG file.
inline Bytes RgbaPng(int w, int h, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the size needed; the second one writes the file and sets
  // size to the bytes used, to which out is then cut.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  Bytes out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

inline Bytes TrueColourSheetPng(int tiles) {
  int w, h;
  const std::vector<uint8_t> rgba = TrueColourSheet(tiles, &w, &h);
  return RgbaPng(w, h, rgba);
}
