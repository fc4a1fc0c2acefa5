// The status line at the bottom of the screen: `EVENT n` for two seconds after the walker
// enters a cell whose event word is not zero.
#pragma once
#include <cstdint>

constexpr int STATUS_TOP = 464;     // the line's 16 rows, 464..479
constexpr int STATUS_FRAMES = 140;  // two seconds of the 70 Hz pacing

// Shows `EVENT n` (n as a signed 32-bit number) from now on.
void StatusShowEvent(uint32_t event);
// One frame passed. True when the line just went away (the screen must be drawn again).
[[nodiscard]] bool StatusTick();
bool StatusShown();
// Draws the line when it is shown, with the library's fonts.
void DrawStatus(uint8_t* page);
void StatusClear();
