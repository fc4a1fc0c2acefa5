// Files a live process holds: a lock (flock) on the file itself, which the kernel drops
// when the process ends however it ends. The editor's autosave file is held this way, so
// a second session in the same folder can tell a live session's file from one that an
// ended session left.
#pragma once

// Opens the regular file at `path` without following a link and takes its lock without
// waiting. Returns the descriptor; -1 with *busy true when another live process holds
// it, with *busy false when there is no such file (or it cannot be opened).
int HoldFile(const char* path, bool* busy);

// True while `fd` is the file now at `path` (not replaced, not removed).
bool StillThere(int fd, const char* path);
// A host whose descriptors cannot tell their own file by fstat (the page's runtime stats
// the path a descriptor was opened with) gives the test StillThere uses first.
void SetSameFileTest(bool (*same)(int fd, const char* path));

// Takes the name `path` for this process before it holds or writes a file there: false
// when another live process has it. Natively the file's own lock and the folder's turns
// settle that, so every name is free here. A host whose processes each keep a copy of
// the folder (the page's tabs) gives the test, which keeps the name taken from then on.
bool TakeName(const char* path);
void SetNameTaker(bool (*take)(const char* path));

// A short lock on the folder `folder` (its own lock, waited for), so that processes that
// pick and write names in it take turns. Returns what FolderTurnEnd takes, -1 when the
// folder cannot be locked (then there are no turns).
int FolderTurn(const char* folder);
void FolderTurnEnd(int turn);
