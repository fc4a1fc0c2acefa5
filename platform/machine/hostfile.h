// Host files for a program on the emulated PC: a DOS-style name opens the host file of
// that name as platform/hostfs/names.h takes names ('\' for '/', case twins, only
// regular files).
#pragma once
#include <cstdio>

// fopen through the host's names: mode "rb" for reading, "wb" for writing.
[[nodiscard]] FILE* HostOpen(const char* name, const char* mode);

// The files a name may stand for when several in its folder differ only in case: the
// exact name first, then the others in byte order. Opens for reading ("rb") the first of
// them from number *next on that is a regular file and sets *next past it, so a reader
// can go on to the next match when one is no use to it; nullptr when none is left.
// HostOpen(name, "rb") opens the first.
[[nodiscard]] FILE* HostOpenMatch(const char* name, int* next);
