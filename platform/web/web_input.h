// The page's mouse and keyboard into the emulated machine.
#pragma once

// Listens to the canvas and the page. `latch`: the short-click rule.
void WebInputOpen(bool latch);
// At every poll: passes on what the page sent, button changes no faster than the
// short-click rule allows.
void WebInputPoll();
