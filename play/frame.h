// One frame of the walk, for Play's loop and for benchmarks.
#pragma once
#include <cstdint>

#include "play/play.h"

// Keys, then `ticks` ticks of the walk (steps and the status line's time). True when the
// screen changed.
bool PlayStepFrame(const PlayWorld& world, uint32_t ticks);
// Draws the screen (map, walker, night, status line) and shows it.
void PlayDrawFrame(const PlayWorld& world);
