// The colours of the cell pictures in the 132 tile colours, colour 0 black: exactly when
// there are at most 131 others, else reduced as tiles-from-png reduces a sheet, each
// colour weighted by the cells that show it. An opaque pixel of a layer-1 picture never
// takes colour 0, the transparent key: opaque black there has an entry of its own.
#include <cmath>
#include <unordered_map>

#include "tool/import.h"
#include "tool/quantize.h"

namespace {

uint32_t Rgb(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }
uint32_t Level(uint32_t rgb) {
  return (rgb >> 18 & 63) << 12 | (rgb >> 10 & 63) << 6 | (rgb >> 2 & 63);
}

struct Histogram {
  std::unordered_map<uint32_t, uint64_t> weight;  // 8-bit colour -> pixels shown
  std::vector<uint32_t> order;                    // as first seen
  bool black_upper = false;                       // opaque black on layer 1
};

Histogram Count(const Pictures& pictures) {
  Histogram h;
  for (size_t i = 0; i < pictures.distinct.size(); i++) {
    const CellPicture& p = pictures.distinct[i];
    for (int k = 0; k < 256; k++) {
      if (p.rgba[4 * k + 3] == 0) continue;
      const uint32_t rgb = Rgb(&p.rgba[4 * k]);
      auto [at, added] = h.weight.emplace(rgb, 0);
      if (added) h.order.push_back(rgb);
      at->second += uint64_t(pictures.uses[i]);
      h.black_upper |= p.upper && rgb == 0;
    }
  }
  return h;
}

// Palette entries and the index of every colour; `key` the entry for opaque black on
// layer 1 (0 when there is none).
struct Choice {
  std::unordered_map<uint32_t, uint8_t> index;
  uint8_t key_black = 0;
};

Choice Exact(const Histogram& h, Indexed& out) {
  Choice c;
  c.index[0] = 0;
  int next = 1;
  for (uint32_t rgb : h.order) {
    if (rgb == 0) continue;
    c.index[rgb] = uint8_t(next);
    out.palette[next][0] = uint8_t(rgb >> 16), out.palette[next][1] = uint8_t(rgb >> 8);
    out.palette[next][2] = uint8_t(rgb);
    next++;
  }
  if (h.black_upper) c.key_black = uint8_t(next);
  return c;
}

int Distance(const uint8_t* level, uint32_t packed) {
  const int d[3] = {int(level[0]) - int(packed >> 12 & 63), int(level[1]) - int(packed >> 6 & 63),
                    int(level[2]) - int(packed & 63)};
  return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

Choice Reduced(const Histogram& h, Indexed& out, ImportLosses& losses) {
  std::unordered_map<uint32_t, uint32_t> slot;
  std::vector<uint32_t> levels, counts;
  for (uint32_t rgb : h.order) {
    auto [at, added] = slot.emplace(Level(rgb), uint32_t(levels.size()));
    if (added) levels.push_back(Level(rgb)), counts.push_back(0);
    counts[at->second] += uint32_t(std::min<uint64_t>(h.weight.at(rgb), 1u << 30));
  }
  const bool reserve = h.black_upper;
  const Reduction r = ReduceColours(levels, counts, REDUCED_COLOURS - (reserve ? 1 : 0));
  for (int i = 0; i < 132 * 3; i++) out.palette[i / 3][i % 3] = LevelToByte(r.levels[i]);
  Choice c;
  if (reserve) c.key_black = 131;
  double error = 0, weight = 0;
  for (uint32_t rgb : h.order) {
    const uint8_t entry = r.index_of[slot.at(Level(rgb))];
    c.index[rgb] = entry;
    const double w = double(h.weight.at(rgb));
    error += w * Distance(&r.levels[3 * entry], Level(rgb));
    weight += w;
  }
  losses.colours = long(h.order.size());
  losses.psnr = error == 0 ? 99 : 10 * std::log10(63.0 * 63.0 * 3 * weight / error);
  return c;
}

// The entry nearest to the colour among 1..131, for a layer-1 pixel that would take 0.
uint8_t NearestNotKey(const Indexed& out, uint32_t rgb) {
  int best = 1, best_distance = 1 << 30;
  for (int i = 1; i < 132; i++) {
    int d = 0;
    for (int k = 0; k < 3; k++) {
      const int e = (out.palette[i][k] >> 2) - int(rgb >> (16 - 8 * k) & 0xFF) / 4;
      d += e * e;
    }
    if (d < best_distance) best_distance = d, best = i;
  }
  return uint8_t(best);
}

}  // namespace

Indexed IndexColours(const Pictures& pictures, ImportLosses& losses) {
  Indexed out;
  const Histogram h = Count(pictures);
  const int others = int(h.order.size()) - (h.weight.count(0) ? 1 : 0);
  const bool exact = others <= 131 - (h.black_upper ? 1 : 0);
  Choice c = exact ? Exact(h, out) : Reduced(h, out, losses);
  std::unordered_map<uint32_t, uint8_t> upper_index;  // layer-1 colours that would take 0
  out.bitmaps.resize(pictures.distinct.size());
  for (size_t i = 0; i < pictures.distinct.size(); i++) {
    const CellPicture& p = pictures.distinct[i];
    for (int k = 0; k < 256; k++) {
      uint8_t entry = 0;
      if (p.rgba[4 * k + 3] != 0) {
        const uint32_t rgb = Rgb(&p.rgba[4 * k]);
        entry = c.index.at(rgb);
        if (p.upper && entry == 0) {
          auto [at, added] = upper_index.emplace(rgb, c.key_black);
          if (added && (rgb != 0 || c.key_black == 0)) at->second = NearestNotKey(out, rgb);
          entry = at->second;
        }
      }
      out.bitmaps[i][k] = entry;
    }
  }
  return out;
}
