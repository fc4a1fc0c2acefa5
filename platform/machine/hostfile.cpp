// The machine's file calls, through the host-file layer.
#include "platform/machine/hostfile.h"

#include <limits.h>

#include <cstring>

#include "platform/hostfs/names.h"

// Plain reads take the first match of the case-insensitive search; other modes open one resolved
// path.
FILE* HostOpenMatch(const char* name, int* next) { return HostOpenMatchIn(nullptr, name, next); }

FILE* HostOpen(const char* name, const char* mode) {
  // "r+b" also writes, so it goes the other way with "wb".
  if (mode[0] == 'r' && !std::strchr(mode, '+')) {
    int next = 0;
    return HostOpenMatch(name, &next);
  }
  char path[PATH_MAX];
  return HostFileName(name, true, path, sizeof path) ? OpenRegularFile(path, mode) : nullptr;
}
