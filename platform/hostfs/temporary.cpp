// Temporary files: made, filled, synced, named, and cleaned up after a killed save.
#include "platform/hostfs/temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kTempPrefix[] = ".tarnek-";
constexpr size_t kTempPrefixLength = sizeof kTempPrefix - 1;
constexpr size_t kTempNameLength = kTempPrefixLength + 6;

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

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Everything `from` reads, a buffer at a time: never the whole file in memory.
bool CopyAll(int from, int fd) {
  static uint8_t buffer[1 << 20];
  for (;;) {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(fd, buffer, size_t(n))) return false;
  }
}

bool Fill(int fd, mode_t mode, const TempSource& source) {
  if (fchmod(fd, mode) != 0) return false;
  const bool written =
      source.from >= 0 ? CopyAll(source.from, fd) : WriteAll(fd, source.data, source.size);
  return written && fsync(fd) == 0;
}

bool MakeTempName(const char* folder, char* temp) {
  const char* sep = folder[std::strlen(folder) - 1] == '/' ? "" : "/";
  const int n = snprintf(temp, kTempPathSize, "%s%s%sXXXXXX", folder, sep, kTempPrefix);
  return n > 0 && size_t(n) < kTempPathSize;
}

// Gives the complete unnamed file a temporary name, under which the rename takes it.
bool NameUnnamed(int fd, const char* folder, char* temp) {
  char self[64];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  for (int attempt = 0; attempt < 100; attempt++) {
    if (!PickTempName(folder, temp)) return false;
    if (linkat(AT_FDCWD, self, AT_FDCWD, temp, AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) continue;
    if (errno != ENOENT) return false;
    // No /proc: the descriptor itself, which only some callers may link.
    if (linkat(fd, "", AT_FDCWD, temp, AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// A named temporary file, created exclusively (O_EXCL: never through a link planted
// there) and locked. Another save's cleaning may take it between the two steps; then the
// name no longer stands for it and another one is made.
int OpenNamed(const char* folder, char* temp) {
  for (int attempt = 0; attempt < 100; attempt++) {
    if (!PickTempName(folder, temp)) return -1;
    const int fd = open(temp, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    struct stat held, now;
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &held) == 0 && lstat(temp, &now) == 0 &&
        held.st_dev == now.st_dev && held.st_ino == now.st_ino)
      return fd;
    close(fd);
  }
  return -1;
}

}  // namespace

void FolderOfPath(const char* path, char* folder, size_t size) {
  std::snprintf(folder, size, "%s", path);
  char* slash = std::strrchr(folder, '/');
  if (slash == folder) slash[1] = '\0';
  else if (slash) *slash = '\0';
}

bool PickTempName(const char* folder, char* temp) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  uint8_t random[6];
  if (!MakeTempName(folder, temp) || getentropy(random, sizeof random) != 0) return false;
  char* x = temp + std::strlen(temp) - 6;
  for (uint8_t r : random) *x++ = kLetters[r % (sizeof kLetters - 1)];
  return true;
}

int CompleteTemporary(const char* folder, mode_t mode, const TempSource& source, bool named,
                      char* temp) {
  if (!named) {
    const int fd = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      const bool filled = flock(fd, LOCK_EX) == 0 && Fill(fd, mode, source);
      if (filled && NameUnnamed(fd, folder, temp)) return fd;
      const int why = errno;
      close(fd);
      errno = why;
      if (!filled) return -1;  // a full disk or a size limit: a named file fares no better
      if (source.from >= 0 && lseek(source.from, 0, SEEK_SET) != 0) return -1;
    }
  }
  const int fd = OpenNamed(folder, temp);
  if (fd < 0) return -1;
  if (Fill(fd, mode, source)) return fd;
  const int why = errno;
  unlink(temp);
  close(fd);
  errno = why;
  return -1;
}

void RemoveStaleTemporaries(const char* folder) {
  DIR* dir = opendir(folder);
  if (!dir) return;
  while (dirent* e = readdir(dir))
    if (IsOurTempName(e->d_name)) RemoveIfStale(dirfd(dir), e->d_name);
  closedir(dir);
}

void SyncFolder(const char* folder) {
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}
