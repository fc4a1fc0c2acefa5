// The page's mouse and keys into the emulated machine.
#pragma once

// Listens to the canvas and the page.
void WebInputOpen();
