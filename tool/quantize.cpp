// Colour reduction: a median cut on the histogram of 6-bit colours gives 131 starting
// colours beside black, then Lloyd iterations move each to the weighted mean of the
// colours nearest to it, minimising the squared error the display shows.
#include "tool/quantize.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

struct Colour {
  int c[3];
  double weight;
};

struct Box {
  size_t begin, end;   // range of the sorted colours
  double error;        // weighted squared distance to the box's mean
};

double BoxError(const std::vector<Colour>& colours, size_t begin, size_t end, int* widest) {
  double sum[3] = {}, sum2[3] = {}, weight = 0;
  for (size_t i = begin; i < end; i++) {
    for (int k = 0; k < 3; k++) {
      sum[k] += colours[i].c[k] * colours[i].weight;
      sum2[k] += double(colours[i].c[k]) * colours[i].c[k] * colours[i].weight;
    }
    weight += colours[i].weight;
  }
  double error = 0, best = -1;
  for (int k = 0; k < 3; k++) {
    const double spread = sum2[k] - sum[k] * sum[k] / weight;
    error += spread;
    if (spread > best) best = spread, *widest = k;
  }
  return error;
}

// Splits the box of the largest error at its weighted median along its widest channel.
std::vector<Box> MedianCut(std::vector<Colour>& colours, int wanted) {
  int axis = 0;
  std::vector<Box> boxes{{0, colours.size(), BoxError(colours, 0, colours.size(), &axis)}};
  while (int(boxes.size()) < wanted) {
    auto worst = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.error < b.error; });
    if (worst->end - worst->begin < 2 || worst->error <= 0) break;
    BoxError(colours, worst->begin, worst->end, &axis);
    std::stable_sort(colours.begin() + long(worst->begin), colours.begin() + long(worst->end),
                     [axis](const Colour& a, const Colour& b) { return a.c[axis] < b.c[axis]; });
    double half = 0, total = 0;
    for (size_t i = worst->begin; i < worst->end; i++) total += colours[i].weight;
    size_t cut = worst->begin + 1;
    for (size_t i = worst->begin; i + 1 < worst->end; i++) {
      half += colours[i].weight;
      cut = i + 1;
      if (half * 2 >= total) break;
    }
    const Box low{worst->begin, cut, BoxError(colours, worst->begin, cut, &axis)};
    const Box high{cut, worst->end, BoxError(colours, cut, worst->end, &axis)};
    *worst = low;
    boxes.push_back(high);
  }
  return boxes;
}

double Distance(const int* a, const double* b) {
  double d = 0;
  for (int k = 0; k < 3; k++) d += (a[k] - b[k]) * (a[k] - b[k]);
  return d;
}

size_t Nearest(const int* colour, const std::vector<std::array<double, 3>>& centres) {
  size_t best = 0;
  double best_distance = 1e30;
  for (size_t j = 0; j < centres.size(); j++) {
    const double d = Distance(colour, centres[j].data());
    if (d < best_distance) best_distance = d, best = j;
  }
  return best;
}

// Lloyd iterations; centre 0 stays black. Returns the centres rounded to levels.
void Refine(const std::vector<Colour>& colours, std::vector<std::array<double, 3>>& centres) {
  std::vector<size_t> owner(colours.size(), 0);
  for (int pass = 0; pass < 40; pass++) {
    bool moved = false;
    for (size_t i = 0; i < colours.size(); i++) {
      const size_t j = Nearest(colours[i].c, centres);
      moved |= j != owner[i] || pass == 0;
      owner[i] = j;
    }
    if (!moved) break;
    std::vector<std::array<double, 4>> sums(centres.size(), {0, 0, 0, 0});
    for (size_t i = 0; i < colours.size(); i++)
      for (int k = 0; k < 4; k++) sums[owner[i]][k] += (k < 3 ? colours[i].c[k] : 1) * colours[i].weight;
    for (size_t j = 1; j < centres.size(); j++)
      if (sums[j][3] > 0)
        for (int k = 0; k < 3; k++) centres[j][k] = sums[j][k] / sums[j][3];
  }
  for (auto& centre : centres)
    for (double& v : centre) v = std::clamp(std::round(v), 0.0, 63.0);
}

}  // namespace

Reduction ReduceColours(const std::vector<uint32_t>& packed, const std::vector<uint32_t>& counts) {
  std::vector<Colour> colours(packed.size());
  for (size_t i = 0; i < packed.size(); i++)
    colours[i] = {{int(packed[i] >> 12 & 63), int(packed[i] >> 6 & 63), int(packed[i] & 63)}, double(counts[i])};
  std::vector<Colour> sorted = colours;
  std::vector<std::array<double, 3>> centres{{0, 0, 0}};
  if (!sorted.empty()) {
    for (const Box& box : MedianCut(sorted, REDUCED_COLOURS - 1)) {
      double sum[3] = {}, weight = 0;
      for (size_t i = box.begin; i < box.end; i++) {
        for (int k = 0; k < 3; k++) sum[k] += sorted[i].c[k] * sorted[i].weight;
        weight += sorted[i].weight;
      }
      centres.push_back({sum[0] / weight, sum[1] / weight, sum[2] / weight});
    }
  }
  Refine(colours, centres);
  while (centres.size() < size_t(REDUCED_COLOURS)) centres.push_back({0, 0, 0});
  Reduction out;
  for (size_t j = 0; j < centres.size(); j++)
    for (int k = 0; k < 3; k++) out.levels[j * 3 + k] = uint8_t(centres[j][k]);
  out.index_of.resize(colours.size());
  for (size_t i = 0; i < colours.size(); i++) out.index_of[i] = uint8_t(Nearest(colours[i].c, centres));
  return out;
}
