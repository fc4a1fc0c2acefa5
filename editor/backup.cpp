// NAME.BAK: the old file's bytes, copied before the save replaces it. A copy rather
// than a second link, so the backup stays whole however the new file is written.
#include "editor/backup.h"

#include <limits.h>
#include <stdlib.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "editor/safewrite.h"
#include "platform/machine/hostfile.h"

namespace {

// NAME.BAK for the file at `path`: its extension (if any) replaced; lower case when
// the name's extension is. False when the path is NAME.BAK itself or too long.
bool BackupPath(const char* path, char* out, size_t size) {
  const char* base = std::strrchr(path, '/');
  base = base ? base + 1 : path;
  const char* dot = std::strrchr(base, '.');
  const size_t stem = dot && dot != base ? size_t(dot - path) : std::strlen(path);
  bool lower = false;
  for (const char* c = dot ? dot + 1 : base; c && *c; c++) lower |= std::islower(uint8_t(*c)) != 0;
  const int n = std::snprintf(out, size, "%.*s.%s", int(stem), path, lower ? "bak" : "BAK");
  return n > 0 && size_t(n) < size && std::strcmp(out, path) != 0;
}

bool ReadWhole(const char* path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  uint8_t chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
    bytes->insert(bytes->end(), chunk, chunk + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace

bool KeepBackup(const char* name) {
  char found[PATH_MAX], target[PATH_MAX], backup[PATH_MAX + 8];
  if (!HostFileName(name, false, found, sizeof found)) return true;  // nothing to keep
  if (!realpath(found, target) || !BackupPath(target, backup, sizeof backup)) return true;
  std::vector<uint8_t> bytes;
  return ReadWhole(target, &bytes) && WriteFileReplacing(backup, bytes.data(), bytes.size());
}
