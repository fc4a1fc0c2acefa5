// One pass of the main loop: compose, present, wait for retrace, act on the buttons.
#pragma once

void Control();
// What the last pass saw, for the undo history: a button down, and an action that ran
// once the button was let go (a wait for the release, or a drag).
extern bool PassHeld, PassReleased;
