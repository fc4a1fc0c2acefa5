// One frame of the walk, for Play's loop and for benchmarks.
#pragma once

#include "play/play.h"

// Keys, the step under way, the status line's time. True when the screen changed.
bool PlayStepFrame(const PlayWorld& world);
// Draws the screen (map, walker, night, status line) and shows it.
void PlayDrawFrame(const PlayWorld& world);
