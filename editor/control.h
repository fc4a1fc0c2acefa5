// One pass of the main loop: compose, present, wait for retrace, act on the buttons.
#pragma once

void Control();
