// The walker's moves: one cell a step, over STEP_FRAMES frames, never into a wall (a cell
// whose attribute is 1) nor off the map. Keys are read from the keyboard handler's tables.
#include "play/walker.h"

#include <cstdlib>

#include "lib/keyboard.h"

WalkerState Walker;

namespace {

// Arrow keys and the numeric keypad's send the same codes (the arrows after E0h, which
// the handler takes as a code of its own).
constexpr uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D;

struct Direction {
  uint8_t code;
  int dx, dy;
};
constexpr Direction kDirections[] = {{kUp, 0, -1}, {kDown, 0, 1}, {kLeft, -1, 0}, {kRight, 1, 0}};

bool Held(uint8_t code) { return tov::scan[code].load() != 0; }
// A first press since the last look, taken: the table of first presses is cleared.
bool Pressed(uint8_t code) { return tov::asci[code].exchange(0) != 0; }

}  // namespace

int WalkerPixelX() { return Walker.x * 16 + Walker.dx * Walker.frame * STEP_PIXELS; }
int WalkerPixelY() { return Walker.y * 16 + Walker.dy * Walker.frame * STEP_PIXELS; }

bool PlayEnterable(const PlayWorld& world, int x, int y) {
  return x >= 0 && y >= 0 && x < world.width && y < world.height && world.cells[x][y].Galsu != 1;
}

bool PlayFirstStart(const PlayWorld& world, int* x, int* y) {
  for (int j = 0; j < world.height; j++)
    for (int i = 0; i < world.width; i++)
      if (PlayEnterable(world, i, j)) {
        *x = i;
        *y = j;
        return true;
      }
  return false;
}

bool PlayNearestStart(const PlayWorld& world, int* x, int* y) {
  int best = -1, bx = 0, by = 0;
  for (int j = 0; j < world.height; j++)
    for (int i = 0; i < world.width; i++) {
      const int d = std::abs(i - *x) + std::abs(j - *y);
      if (PlayEnterable(world, i, j) && (best < 0 || d < best)) {
        best = d;
        bx = i;
        by = j;
      }
    }
  if (best < 0) return false;
  *x = bx;
  *y = by;
  return true;
}

void WalkerChooseStep(const PlayWorld& world) {
  // Every first press is taken, so an old tap never moves the walker later on.
  bool pressed[4];
  for (int d = 0; d < 4; d++) pressed[d] = Pressed(kDirections[d].code);
  for (int d = 0; d < 4; d++) {
    const Direction& k = kDirections[d];
    if (!pressed[d] && !Held(k.code)) continue;
    if (!PlayEnterable(world, Walker.x + k.dx, Walker.y + k.dy)) continue;
    Walker.dx = k.dx;
    Walker.dy = k.dy;
    Walker.frame = 0;
    return;
  }
}

bool WalkerAdvance() {
  if (Walker.dx == 0 && Walker.dy == 0) return false;
  if (++Walker.frame < STEP_FRAMES) return false;
  Walker.x += Walker.dx;
  Walker.y += Walker.dy;
  Walker.dx = Walker.dy = 0;
  Walker.frame = 0;
  return true;
}
