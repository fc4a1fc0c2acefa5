// The page's canvas: the emulated screen through the DAC, drawn at the browser's next
// animation frame when video memory, the DAC or the mode changed.
#pragma once

void WebScreenOpen();
// Once per display frame at most: takes the screen and, if anything changed, asks the
// browser for an animation frame that draws it.
void WebScreenRefreshIfDue();
// Whether the next frame start has a comparison to make (else the page need not wake).
bool WebScreenRefreshWanted();
// Takes the screen now, whatever the frame (the program is ending).
void WebScreenRefreshNow();
