// The console of the emulated PC: keys typed (ASCII; 8 Backspace, 13 Enter, 27 Escape)
// and text output to the program's standard output.
#pragma once
#include <cstdint>

bool ConsoleKeyAvailable();
uint8_t ConsoleReadKey();  // waits for a key
void ConsoleWrite(const char* text);
// A window only: drops the keys typed before the latest button press the program saw,
// so keys pressed while editing do not become the start of a name the press asks for.
// Keys typed after that press stay.
void ConsoleDropKeysBeforePress();
