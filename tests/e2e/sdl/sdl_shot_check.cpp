// Looks for the test picture in a screenshot of the whole desktop: every screen pixel must
// appear as a SCALE x SCALE square of its exact colour, the picture's top left corner at
// (X, Y). Exit status 0 when all match, 1 otherwise (with the first mismatches on stderr).
// Usage: sdl_shot_check DESKTOP.rgb DESKTOP_W DESKTOP_H X Y SCALE   (raw 8-bit RGB)
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "tests/e2e/sdl/pattern.h"

namespace {

struct Shot {
  int w, h;
  std::vector<unsigned char> rgb;
};

bool Load(const char* path, Shot* shot) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  shot->rgb.resize(static_cast<size_t>(shot->w) * shot->h * 3);
  const size_t got = std::fread(shot->rgb.data(), 1, shot->rgb.size(), file);
  std::fclose(file);
  return got == shot->rgb.size();
}

// Compares one screen pixel's square; reports the first few mismatches.
bool CheckPixel(const Shot& shot, int left, int top, int scale, int x, int y, int* reported) {
  const int index = PatternIndex(x, y);
  for (int dy = 0; dy < scale; ++dy) {
    for (int dx = 0; dx < scale; ++dx) {
      const int sx = left + x * scale + dx, sy = top + y * scale + dy;
      if (sx < 0 || sy < 0 || sx >= shot.w || sy >= shot.h) return false;
      const unsigned char* p = &shot.rgb[(static_cast<size_t>(sy) * shot.w + sx) * 3];
      if (p[0] == PatternRgb(index, 0) && p[1] == PatternRgb(index, 1) &&
          p[2] == PatternRgb(index, 2))
        continue;
      if ((*reported)++ < 5)
        std::fprintf(stderr,
                     "screen pixel (%d, %d) at desktop (%d, %d): %d %d %d, expected %d %d %d\n", x,
                     y, sx, sy, p[0], p[1], p[2], PatternRgb(index, 0), PatternRgb(index, 1),
                     PatternRgb(index, 2));
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: sdl_shot_check DESKTOP.rgb W H X Y SCALE\n");
    return 2;
  }
  Shot shot{std::atoi(argv[2]), std::atoi(argv[3]), {}};
  const int left = std::atoi(argv[4]), top = std::atoi(argv[5]), scale = std::atoi(argv[6]);
  if (!Load(argv[1], &shot)) {
    std::fprintf(stderr, "cannot read %s as %dx%d RGB\n", argv[1], shot.w, shot.h);
    return 2;
  }
  int reported = 0, wrong = 0;
  for (int y = 0; y < kPatternHeight; ++y)
    for (int x = 0; x < kPatternWidth; ++x)
      if (!CheckPixel(shot, left, top, scale, x, y, &reported)) ++wrong;
  if (wrong)
    std::fprintf(stderr, "%d of %d screen pixels wrong\n", wrong, kPatternWidth * kPatternHeight);
  return wrong ? 1 : 0;
}
