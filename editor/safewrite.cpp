// Replacing a file through a temporary file and rename.
#include "editor/safewrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/linkpath.h"
#include "editor/signalhold.h"
#include "platform/machine/hostfile.h"

namespace {

constexpr char kTempPrefix[] = ".tarnek-";
constexpr size_t kTempPrefixLength = sizeof kTempPrefix - 1;
constexpr size_t kTempNameLength = kTempPrefixLength + 6;  // mkstemp's six characters

char TargetPath[PATH_MAX];
char ResolvedPath[PATH_MAX];
char FolderPath[PATH_MAX];
char TempPath[PATH_MAX + 16];
SignalHold Hold;
bool NamedOnly = false;

// The file a write must replace: the host path itself, or the file its links name.
// Fills `mode` with the permission bits the new file gets. False when the target cannot
// be replaced the way opening it for writing would allow.
bool ResolveTarget(const char* path, mode_t* mode) {
  struct stat st;
  const bool link = lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
  if (!FollowLinks(path, ResolvedPath, sizeof ResolvedPath)) return false;
  if (lstat(ResolvedPath, &st) != 0) {
    if (errno != ENOENT || link) return false;  // a dangling link is refused, as before
    const mode_t mask = umask(0);
    umask(mask);
    *mode = 0666 & ~mask;
    return true;
  }
  if (!S_ISREG(st.st_mode) || access(ResolvedPath, W_OK) != 0) return false;
  *mode = st.st_mode & 07777;
  return true;
}

// The folder of the resolved target (an absolute path).
void FindFolder() {
  std::strcpy(FolderPath, ResolvedPath);
  char* slash = std::strrchr(FolderPath, '/');
  if (slash == FolderPath) slash[1] = '\0';
  else if (slash) *slash = '\0';
}

bool MakeTempName() {
  const char* sep = FolderPath[std::strlen(FolderPath) - 1] == '/' ? "" : "/";
  const int n = snprintf(TempPath, sizeof TempPath, "%s%s%sXXXXXX", FolderPath, sep, kTempPrefix);
  return n > 0 && size_t(n) < sizeof TempPath;
}

bool IsOurTempName(const char* name) {
  if (std::strlen(name) != kTempNameLength ||
      std::strncmp(name, kTempPrefix, kTempPrefixLength) != 0)
    return false;
  for (const char* c = name + kTempPrefixLength; *c; c++)
    if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9')))
      return false;
  return true;
}

// A temporary file of ours that no live save holds is what a killed save left: removed,
// unless the name has meanwhile come to stand for another file.
void RemoveIfStale(int folder, const char* name) {
  struct stat held, now;
  // Only a regular file is opened: never a device that only looks like ours.
  if (fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(now.st_mode)) return;
  const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == held.st_dev &&
      now.st_ino == held.st_ino)
    unlinkat(folder, name, 0);
  close(fd);
}

void RemoveStaleTemporaries() {
  DIR* dir = opendir(FolderPath);
  if (!dir) return;
  while (dirent* e = readdir(dir))
    if (IsOurTempName(e->d_name)) RemoveIfStale(dirfd(dir), e->d_name);
  closedir(dir);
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

}  // namespace

namespace {

bool Fill(int fd, mode_t mode, const uint8_t* data, size_t size) {
  return fchmod(fd, mode) == 0 && WriteAll(fd, data, size) && fsync(fd) == 0;
}

// A fresh temporary name in the target's folder.
bool PickTempName() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  uint8_t random[6];
  if (!MakeTempName() || getentropy(random, sizeof random) != 0) return false;
  char* x = TempPath + std::strlen(TempPath) - 6;
  for (uint8_t r : random) *x++ = kLetters[r % (sizeof kLetters - 1)];
  return true;
}

// Gives the complete unnamed file a temporary name, under which the rename takes it.
bool NameUnnamed(int fd) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  for (int attempt = 0; attempt < 100; attempt++) {
    if (!PickTempName()) return false;
    if (linkat(AT_FDCWD, self, AT_FDCWD, TempPath, AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) continue;
    if (errno != ENOENT) return false;
    // No /proc: the descriptor itself, which only some callers may link.
    if (linkat(fd, "", AT_FDCWD, TempPath, AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// A named temporary file, created and locked. Another save's cleaning may take it between
// the two steps; then the name no longer stands for it and another one is made.
int OpenNamed() {
  for (int attempt = 0; attempt < 100; attempt++) {
    if (!MakeTempName()) return -1;
    const int fd = mkostemp(TempPath, O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat held, now;
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &held) == 0 && lstat(TempPath, &now) == 0 &&
        held.st_dev == now.st_dev && held.st_ino == now.st_ino)
      return fd;
    close(fd);
  }
  return -1;
}

// A complete temporary file at TempPath, locked: unnamed while it is written where the
// file system allows it, else named from the start. -1 when none could be made.
int CompleteTemporary(mode_t mode, const uint8_t* data, size_t size) {
  if (!NamedOnly) {
    const int fd = open(FolderPath, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      const bool filled = flock(fd, LOCK_EX) == 0 && Fill(fd, mode, data, size);
      if (filled && NameUnnamed(fd)) return fd;
      close(fd);
      if (!filled) return -1;  // a full disk or a size limit: a named file fares no better
    }
  }
  const int fd = OpenNamed();
  if (fd < 0) return -1;
  if (Fill(fd, mode, data, size)) return fd;
  unlink(TempPath);
  close(fd);
  return -1;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void SyncFolder() {
  const int fd = open(FolderPath, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

bool Replace(mode_t mode, const uint8_t* data, size_t size) {
  RemoveStaleTemporaries();
  const int fd = CompleteTemporary(mode, data, size);
  if (fd < 0) return false;
  const bool ok = rename(TempPath, ResolvedPath) == 0;
  if (!ok) unlink(TempPath);
  close(fd);  // only now: the lock told other saves that the name was in use
  if (ok) SyncFolder();
  return ok;
}

}  // namespace

bool WriteFileReplacing(const char* name, const uint8_t* data, size_t size) {
  mode_t mode = 0;
  if (!HostFileName(name, true, TargetPath, sizeof TargetPath) || !ResolveTarget(TargetPath, &mode))
    return false;
  FindFolder();
  HoldSignals(Hold);
  const bool ok = Replace(mode, data, size);
  ReleaseSignals(Hold);
  return ok;
}

void UseNamedTemporaryFiles(bool named) { NamedOnly = named; }
