// Palette fades paced by the timer's tick counter, and colour remap tables.
#include "lib/fade.h"

#include <cstdlib>

#include "lib/palette.h"
#include "lib/timer.h"
#include "platform/machine/bios.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/ports.h"

using tov::TimeCount, tov::TimeDelay;

namespace {

// One step at `level` percent: 768 data writes, the DAC's own index running on from the
// entry the previous step ended at (back to 0 after 256 entries).
void FadeStep(uint8_t speed, int16_t level, const uint8_t* fade_palette) {
  TimeCount.store(0);
  for (int k = 0; k < kDacBytes; k++) PortOut(0x3C9, uint8_t(fade_palette[k] * level / 100));
  if (speed == 0) return;
  while (TimeCount.load() < TimeDelay / speed) IdleHint();
  WaitSnow();
}

}  // namespace

void FadeIn(uint8_t speed, uint8_t from, uint8_t to, const uint8_t* fade_palette) {
  PortOut(0x3C8, 0);
  for (int16_t level = from; level < to; level++) FadeStep(speed, level, fade_palette);
}

void FadeOut(uint8_t speed, uint8_t from, uint8_t to, const uint8_t* fade_palette) {
  PortOut(0x3C8, 0);
  for (int16_t level = from; level > to; level--) FadeStep(speed, level, fade_palette);
}

namespace {

// Each half of the blend is truncated on its own; the sum is kept as a byte.
uint8_t Blend(uint8_t own, uint8_t given, uint8_t percent) {
  const int weight = percent;
  return uint8_t(own * weight / 100 + given * (100 - weight) / 100);
}

// The first entry of least distance |dr| + |dg| + |db|.
uint8_t Nearest(const uint8_t* palette, const uint8_t* target) {
  int best = 60000;
  uint8_t found = 0;
  for (int j = 0; j < 256; j++) {
    const uint8_t* c = palette + 3 * j;
    const int distance =
        std::abs(c[0] - target[0]) + std::abs(c[1] - target[1]) + std::abs(c[2] - target[2]);
    if (distance < best) {
      best = distance;
      found = uint8_t(j);
    }
  }
  return found;
}

}  // namespace

void CreateColorTable(const uint8_t* palette, uint8_t red, uint8_t green, uint8_t blue,
                      uint8_t percent, uint8_t* table) {
  for (int i = 0; i < 256; i++) {
    const uint8_t* own = palette + 3 * i;
    const uint8_t target[3] = {Blend(own[0], red, percent), Blend(own[1], green, percent),
                               Blend(own[2], blue, percent)};
    table[i] = Nearest(palette, target);
  }
}
