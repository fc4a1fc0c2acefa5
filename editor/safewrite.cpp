// Replacing a file through a temporary file and rename.
#include "editor/safewrite.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/machine/hostfile.h"

namespace {

char TargetPath[PATH_MAX];
char ResolvedPath[PATH_MAX];
char TempPath[PATH_MAX + 16];

// The file a write must replace: the host path itself, or the file a symbolic link names.
// Fills `mode` with the permission bits the new file gets. False when the target cannot
// be replaced the way opening it for writing would allow.
bool ResolveTarget(const char* path, const char** target, mode_t* mode) {
  struct stat st;
  if (lstat(path, &st) != 0) {
    if (errno != ENOENT) return false;
    const mode_t mask = umask(0);
    umask(mask);
    *target = path;
    *mode = 0666 & ~mask;
    return true;
  }
  if (S_ISLNK(st.st_mode)) {
    if (!realpath(path, ResolvedPath)) return false;   // a dangling or looping link
    path = ResolvedPath;
    if (stat(path, &st) != 0) return false;
  }
  if (!S_ISREG(st.st_mode) || access(path, W_OK) != 0) return false;
  *target = path;
  *mode = st.st_mode & 07777;
  return true;
}

// The temporary file's name: the target's folder, a hidden name of its own.
bool MakeTempName(const char* target) {
  const char* slash = strrchr(target, '/');
  const int dir_len = slash ? int(slash - target) + 1 : 0;
  const int n = snprintf(TempPath, sizeof TempPath, "%.*s.tarnek-XXXXXX", dir_len, target);
  return n > 0 && size_t(n) < sizeof TempPath;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void SyncFolderOf(const char* target) {
  const char* slash = strrchr(target, '/');
  char folder[PATH_MAX];
  if (!slash) {
    strcpy(folder, ".");
  } else if (slash == target) {
    strcpy(folder, "/");
  } else {
    snprintf(folder, sizeof folder, "%.*s", int(slash - target), target);
  }
  const int fd = open(folder, O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

bool WriteFileReplacing(const char* name, const uint8_t* data, size_t size) {
  if (!HostFileName(name, true, TargetPath, sizeof TargetPath)) return false;
  const char* target = nullptr;
  mode_t mode = 0;
  if (!ResolveTarget(TargetPath, &target, &mode) || !MakeTempName(target)) return false;
  const int fd = mkstemp(TempPath);
  if (fd < 0) return false;
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, data, size) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(TempPath, target) == 0;
  if (!ok) {
    unlink(TempPath);
    return false;
  }
  SyncFolderOf(target);
  return true;
}
