// The browser backend: the machine on the host's clock inside a page, yielding to the
// browser whenever the program waits.
#pragma once

// Installs the page's backend. `with_script`: a script (loaded by the caller) replays on
// the page in real time, on the headless backend's timeline.
void WebStart(bool with_script);
