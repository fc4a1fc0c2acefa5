// Screen composition: the static menu frame and the frame composed on every pass.
#pragma once

void SetMenu();
void PutMainScreen();
void PutTileGroup();
void PutWorkScreen();
