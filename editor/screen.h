// Screen composition: the static menu frame and the frame composed on every pass.
#pragma once

void SetMenu();
void PutMainScreen();
void PutTileGroup();
void PutWorkScreen();
// A pass's picture on BackPage: the main screen, the status texts and the cursor where
// the mouse is now. Composed anew only when something it is made of changed since the
// last pass that composed it (true); otherwise BackPage holds it already, and the screen
// too (false).
bool ComposePass();
// Something drew on BackPage or the screen besides the pass's own composition and present
// (the pass's actions, the walk): the next pass composes and presents anew.
void PassPictureSpoilt();
