// The status line: a message and the frames it has left.
#include "play/status.h"

#include <cstdio>

#include "format/tilepixels.h"
#include "lib/draw.h"
#include "lib/font.h"

namespace {

char Text[32];
int FramesLeft = 0;

}  // namespace

void StatusShowEvent(uint32_t event) {
  // The longest text, "EVENT -2147483648", takes 18 bytes with its terminator; 0xFFFFFFFF shows as
  // -1.
  std::snprintf(Text, sizeof Text, "EVENT %d", int(int32_t(event)));
  FramesLeft = STATUS_FRAMES;
}

// True only on the count's step from 1 to 0; at 0 the first test fails, so it never goes negative.
bool StatusTick() { return FramesLeft > 0 && --FramesLeft == 0; }

bool StatusShown() { return FramesLeft > 0; }

void StatusClear() { FramesLeft = 0; }

void DrawStatus(uint8_t* page) {
  if (!StatusShown()) return;
  PutFillBox(0, STATUS_TOP, PAGE_WIDTH - 1, PAGE_HEIGHT - 1, 0, page);
  Hputs(8, STATUS_TOP, Text, INK, 0, page);
}
