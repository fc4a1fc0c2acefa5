// The SDL2 backend: a real window showing video memory through the DAC.
#pragma once

// Opens the window and installs the backend. When a script is loaded, it replays on the
// window in real time. Returns false (with a message on stderr) when no window can be had.
bool SdlStart(bool with_script);
