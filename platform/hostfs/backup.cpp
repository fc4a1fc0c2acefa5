// Backups: a hard link made under a temporary name and renamed to NAME.BAK, or, where
// the file system has no second names (the page's, some shared folders), a copy streamed
// through a temporary file. The saves that follow always write a new file and rename it
// into place, so the old file's bytes under NAME.BAK never change.
#include "platform/hostfs/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/hostfs/temporary.h"

namespace {

// NAME.BAK as a second name of the target: made under a temporary name first, since a
// link never replaces an entry. False when the file system has no such names.
bool LinkOld(const char* target, const char* folder, const char* backup) {
  char temp[kTempPathSize];
  for (int attempt = 0; attempt < 100; attempt++) {
    if (!PickTempName(folder, temp)) return false;
    if (link(target, temp) == 0) break;
    if (errno != EEXIST) return false;
    if (attempt == 99) return false;
  }
  if (rename(temp, backup) == 0) return true;
  unlink(temp);
  return false;
}

bool CopyOld(const char* target, const char* folder, const char* backup, bool named_only) {
  const int from = open(target, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (from < 0) return false;
  struct stat st;
  char temp[kTempPathSize];
  int fd = -1;
  if (fstat(from, &st) == 0 && S_ISREG(st.st_mode)) {
    TempSource source;
    source.from = from;
    fd = CompleteTemporary(folder, st.st_mode & 07777, source, named_only, temp);
  } else {
    errno = EINVAL;
  }
  const bool ok = fd >= 0 && rename(temp, backup) == 0;
  const int why = errno;
  if (fd >= 0 && !ok) unlink(temp);
  if (fd >= 0) close(fd);
  close(from);
  errno = why;
  return ok;
}

}  // namespace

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

bool KeepOldFile(const char* target, const char* backup, bool copy_only, bool named_only) {
  char folder[PATH_MAX];
  FolderOfPath(backup, folder, sizeof folder);
  if (!copy_only && LinkOld(target, folder, backup)) return true;
  return CopyOld(target, folder, backup, named_only);
}
