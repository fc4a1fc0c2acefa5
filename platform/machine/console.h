// The console of the emulated PC: keys typed (ASCII; 8 Backspace, 13 Enter, 27 Escape)
// and text output to the program's standard output.
#pragma once
#include <cstdint>

bool ConsoleKeyAvailable();
uint8_t ConsoleReadKey();   // waits for a key
void ConsoleWrite(const char* text);
