// Held files and folder turns, with flock (in the page, platform/web's, which the
// page's other tabs see).
#include "platform/hostfs/holds.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool (*SameFileTest)(int fd, const char* path) = nullptr;
bool (*NameTaker)(const char* path) = nullptr;

}  // namespace

void SetSameFileTest(bool (*same)(int fd, const char* path)) { SameFileTest = same; }

void SetNameTaker(bool (*take)(const char* path)) { NameTaker = take; }

bool TakeName(const char* path) { return !NameTaker || NameTaker(path); }

int HoldFile(const char* path, bool* busy) {
  *busy = false;
  // O_NONBLOCK keeps a FIFO at this name from stalling the open until a writer comes; the fstat
  // below then turns it away.
  const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    *busy = errno == EWOULDBLOCK;
    // Closed only after errno has been read for *busy, since close may change it.
    close(fd);
    return -1;
  }
  return fd;
}

bool StillThere(int fd, const char* path) {
  // A pass here is not enough: the device and inode comparison below must agree too.
  if (fd >= 0 && SameFileTest && !SameFileTest(fd, path)) return false;
  struct stat held, now;
  // lstat, so a link put at `path` counts as a different file even when it leads to the held one.
  return fd >= 0 && fstat(fd, &held) == 0 && lstat(path, &now) == 0 && held.st_dev == now.st_dev &&
         held.st_ino == now.st_ino;
}

int FolderTurn(const char* folder) {
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  while (flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    close(fd);
    return -1;
  }
  return fd;
}

void FolderTurnEnd(int turn) {
  // Closing the descriptor drops the flock; -1 from a failed FolderTurn is accepted and does
  // nothing.
  if (turn >= 0) close(turn);
}
