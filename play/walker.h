// The walker: the cell it stands on, the step it is taking, and the keys that move it.
#pragma once
#include <cstdint>

#include "play/play.h"

constexpr int STEP_FRAMES = 8;  // frames of the timer's pacing a step takes
constexpr int STEP_PIXELS = 16 / STEP_FRAMES;

struct WalkerState {
  int x = 0, y = 0;    // the cell stood on, or left by the step under way
  int dx = 0, dy = 0;  // the step under way (0, 0: standing)
  int frame = 0;       // frames of the step done, 0..STEP_FRAMES-1
};
extern WalkerState Walker;

// Where the walker is drawn, in map pixels.
int WalkerPixelX();
int WalkerPixelY();
// Between steps: starts one in the direction of an arrow key held, or pressed since the
// last look (a tap shorter than a frame still counts), when the cell there can be entered.
void WalkerChooseStep(const PlayWorld& world);
// One frame of the step under way. True when the step ended on a new cell.
[[nodiscard]] bool WalkerAdvance();
