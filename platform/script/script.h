// The input script: parsed once, then run command by command at the program's polls, by
// every backend that replays one.
#pragma once
#include <cstddef>

// Parses the script file. On failure writes a message naming the line (or the file) into
// error and returns false.
[[nodiscard]] bool ScriptLoad(const char* path, char* error, size_t size);
// At every poll: ends a wait that is due, or runs the commands up to the next wait.
void ScriptPoll();
// True once every command has run.
bool ScriptFinished();
// Forgets the script; every MachineReset after a load does it too.
void ScriptUnload();
