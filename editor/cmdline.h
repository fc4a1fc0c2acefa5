// The command line: tarnek [MAP] [--tiles NAME] [-C DIR], and --help. With no argument
// the editor starts as the original did.
#pragma once
#include <string>

struct StartOptions {
  const char* map = nullptr;    // start with this map loaded
  const char* tiles = nullptr;  // the tile group, without the prompt
  const char* dir = nullptr;    // -C: the working folder
};

// The program named in messages ("tarnek"; the player sets its own).
extern const char* CommandName;

// Reads the command line. --help prints the usage on stdout and exits 0; a bad command
// line gives a message and the usage on stderr and exit status 2.
StartOptions ReadCommandLine(int argc, char** argv);
// Moves into the working folder: DIR of -C, then the folder of MAP if it names one (the
// map's name is then taken within it). Exit status 2 when a folder cannot be entered.
void EnterWorkingFolder(StartOptions* options);

// Where a data file (STAND.PAL, the fonts) is read from: the working folder when it
// holds any of them, else data/ beside the binary, else the installed data folder.
std::string DataFile(const char* name);
