// Screen composition: the static menu frame and the frame composed on every pass.
#pragma once

void SetMenu();
void PutMainScreen();
void PutTileGroup();
void PutWorkScreen();
// A pass's picture on BackPage: the main screen, the status texts and the cursor where
// the mouse is now. Composed anew only when something it is made of changed since the
// last pass that composed it; otherwise BackPage holds it already.
void ComposePass();
// Something drew on BackPage besides ComposePass (a pass's actions): the next pass
// composes anew.
void PassPictureSpoilt();
