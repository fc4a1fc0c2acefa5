// Text entry and the file-name prompts.
#pragma once
#include <cstdint>

void EnglishGet(int x, int y, char* str, int MaxStr, uint8_t color, uint8_t bkcolor);
// The start-up prompt: returns once a usable tile group name is in MapHeader.TileFileName.
void GetTileGroupFile();
// The save and load dialog: draws the box on BackPage and reads a name (at most 12
// characters) into name, a buffer of 300 bytes; an empty name means cancel.
void FileNameDialog(char* name);
// Shows a short message (Johab) in the dialog box, under the entry, until a key, or a
// click and its release.
void DialogMessage(const char* text);
