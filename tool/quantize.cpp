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
  size_t begin, end;  // range of the sorted colours
  double error;       // weighted squared distance to the box's mean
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
    auto worst = std::max_element(boxes.begin(), boxes.end(),
                                  [](const Box& a, const Box& b) { return a.error < b.error; });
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

// The centres with, for each, the others nearest first: a colour whose centre c lies at
// distance d cannot be nearer to a centre that lies 2d or more from c.
struct Centres {
  std::vector<std::array<double, 3>> at;
  std::vector<std::vector<std::pair<double, size_t>>> around;

  void Prepare() {
    around.assign(at.size(), {});
    for (size_t a = 0; a < at.size(); a++) {
      for (size_t b = 0; b < at.size(); b++) {
        if (a == b) continue;
        double d = 0;
        for (int k = 0; k < 3; k++) d += (at[a][k] - at[b][k]) * (at[a][k] - at[b][k]);
        around[a].push_back({std::sqrt(d), b});
      }
      std::sort(around[a].begin(), around[a].end());
    }
  }

  // The nearest centre to colour, starting the search from centre `from`; of equally
  // near centres the lowest index.
  size_t Nearest(const int* colour, size_t from) const {
    size_t best = from;
    double best_distance = Distance(colour, at[from].data());
    const double reach = 2 * std::sqrt(best_distance);
    for (const auto& [apart, j] : around[from]) {
      if (apart > reach) break;
      const double d = Distance(colour, at[j].data());
      if (d < best_distance || (d == best_distance && j < best)) best_distance = d, best = j;
    }
    return best;
  }
};

// Lloyd iterations; centre 0 stays black. Leaves the centres rounded to levels and
// owner[i] the nearest of them to colour i.
void Refine(const std::vector<Colour>& colours, Centres& centres, std::vector<size_t>& owner) {
  owner.assign(colours.size(), 0);
  for (int pass = 0; pass < 60; pass++) {
    centres.Prepare();
    bool moved = false;
    for (size_t i = 0; i < colours.size(); i++) {
      const size_t j = centres.Nearest(colours[i].c, owner[i]);
      moved |= j != owner[i];
      owner[i] = j;
    }
    if (!moved && pass > 0) break;
    std::vector<std::array<double, 4>> sums(centres.at.size(), {0, 0, 0, 0});
    for (size_t i = 0; i < colours.size(); i++)
      for (int k = 0; k < 4; k++)
        sums[owner[i]][k] += (k < 3 ? colours[i].c[k] : 1) * colours[i].weight;
    for (size_t j = 1; j < centres.at.size(); j++)
      if (sums[j][3] > 0)
        for (int k = 0; k < 3; k++) centres.at[j][k] = sums[j][k] / sums[j][3];
  }
  for (auto& centre : centres.at)
    for (double& v : centre) v = std::clamp(std::round(v), 0.0, 63.0);
  centres.Prepare();
  for (size_t i = 0; i < colours.size(); i++) owner[i] = centres.Nearest(colours[i].c, owner[i]);
}

}  // namespace

Reduction ReduceColours(const std::vector<uint32_t>& packed, const std::vector<uint32_t>& counts,
                        int entries) {
  std::vector<Colour> colours(packed.size());
  for (size_t i = 0; i < packed.size(); i++)
    colours[i] = {{int(packed[i] >> 12 & 63), int(packed[i] >> 6 & 63), int(packed[i] & 63)},
                  double(counts[i])};
  std::vector<Colour> sorted = colours;
  Centres centres;
  centres.at.push_back({0, 0, 0});
  if (!sorted.empty()) {
    for (const Box& box : MedianCut(sorted, entries - 1)) {
      double sum[3] = {}, weight = 0;
      for (size_t i = box.begin; i < box.end; i++) {
        for (int k = 0; k < 3; k++) sum[k] += sorted[i].c[k] * sorted[i].weight;
        weight += sorted[i].weight;
      }
      centres.at.push_back({sum[0] / weight, sum[1] / weight, sum[2] / weight});
    }
  }
  // Unused entries are black too, so no colour is ever drawn from them.
  while (centres.at.size() < size_t(entries)) centres.at.push_back({0, 0, 0});
  std::vector<size_t> owner;
  Refine(colours, centres, owner);
  Reduction out;
  for (size_t j = 0; j < centres.at.size(); j++)
    for (int k = 0; k < 3; k++) out.levels[j * 3 + k] = uint8_t(centres.at[j][k]);
  out.index_of.assign(owner.begin(), owner.end());
  return out;
}
