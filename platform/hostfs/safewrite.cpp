// Replacing a file through a temporary file and rename, the old one kept as NAME.BAK on
// the way when asked.
#include "platform/hostfs/safewrite.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/hostfs/backup.h"
#include "platform/hostfs/links.h"
#include "platform/hostfs/names.h"
#include "platform/hostfs/signalhold.h"
#include "platform/hostfs/temporary.h"

namespace {

char ResolvedPath[PATH_MAX];
char FolderPath[PATH_MAX];
char BackupTarget[PATH_MAX];  // NAME.BAK, its links followed
char BackupFolder[PATH_MAX];
char TempPath[kTempPathSize];
SignalHold Hold;
bool NamedOnly = false, CopiedBackups = false;
const char* Problem = "";

bool Fail(const char* why) {
  Problem = why;
  return false;
}
bool FailErrno() { return Fail(std::strerror(errno ? errno : EIO)); }

// The file a write must replace, its links followed (links.h): ResolvedPath. Fills
// `mode` with the permission bits the new file gets and `exists` with whether there is
// an old file. False when the target cannot be replaced the way opening it for writing
// would allow.
bool ResolveTarget(const char* path, mode_t* mode, bool* exists) {
  struct stat st;
  const bool link = lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
  errno = 0;
  if (!FollowLinks(path, ResolvedPath, sizeof ResolvedPath))
    return Fail(errno == EPERM ? "another user's link in a shared folder" : "no such folder");
  *exists = lstat(ResolvedPath, &st) == 0;
  if (!*exists) {
    if (errno != ENOENT || link) return Fail("a link to nothing");  // refused, as before
    const mode_t mask = umask(0);
    umask(mask);
    *mode = 0666 & ~mask;
    return true;
  }
  if (!S_ISREG(st.st_mode)) return Fail("not a regular file");
  if (access(ResolvedPath, W_OK) != 0) return FailErrno();
  *mode = st.st_mode & 07777;
  return true;
}

// NAME.BAK of the resolved target, through the same link rule; its old entry, if any,
// must be a regular file. False when it cannot be made there.
bool ResolveBackup() {
  char backup[PATH_MAX + 8];
  if (!BackupPath(ResolvedPath, backup, sizeof backup)) {
    BackupTarget[0] = '\0';  // the target is NAME.BAK itself: nothing else to keep it as
    return true;
  }
  errno = 0;
  if (!FollowLinks(backup, BackupTarget, sizeof BackupTarget))
    return Fail(errno == EPERM ? "another user's link in a shared folder (the backup)"
                               : "cannot keep the old file");
  struct stat st;
  if (lstat(BackupTarget, &st) == 0 && !S_ISREG(st.st_mode))
    return Fail("the backup's name is not a regular file");
  FolderOfPath(BackupTarget, BackupFolder, sizeof BackupFolder);
  return true;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool Replace(mode_t mode, const uint8_t* data, size_t size, bool backup, int* hold) {
  RemoveStaleTemporaries(FolderPath);
  if (backup && std::strcmp(BackupFolder, FolderPath) != 0) RemoveStaleTemporaries(BackupFolder);
  TempSource source;
  source.data = data;
  source.size = size;
  const int fd = CompleteTemporary(FolderPath, mode, source, NamedOnly, TempPath);
  if (fd < 0) return FailErrno();
  // The old file becomes NAME.BAK only now, so a save that fails leaves the old backup.
  bool ok = !backup || KeepOldFile(ResolvedPath, BackupTarget, CopiedBackups, NamedOnly);
  if (!ok) Fail("cannot keep the old file as its backup");
  if (ok && rename(TempPath, ResolvedPath) != 0) ok = FailErrno();
  if (!ok) unlink(TempPath);
  if (ok && hold) *hold = fd;
  else close(fd);  // only now: the lock told other saves that the name was in use
  if (ok) SyncFolder(FolderPath);
  if (ok && backup && std::strcmp(BackupFolder, FolderPath) != 0) SyncFolder(BackupFolder);
  return ok;
}

}  // namespace

bool WriteHostFile(const char* path, const uint8_t* data, size_t size, const WriteHow& how) {
  IgnoreFileSizeSignal();
  Problem = "";
  mode_t mode = 0;
  bool exists = false;
  if (!ResolveTarget(path, &mode, &exists)) return false;
  FolderOfPath(ResolvedPath, FolderPath, sizeof FolderPath);
  const bool backup = how.backup && exists;
  if (backup && !ResolveBackup()) return false;
  HoldSignals(Hold);
  const bool ok = Replace(mode, data, size, backup && BackupTarget[0], how.hold);
  ReleaseSignals(Hold);
  return ok;
}

bool WriteFileReplacing(const char* name, const uint8_t* data, size_t size, const WriteHow& how) {
  char path[PATH_MAX];
  if (!HostFileName(name, true, path, sizeof path)) return Fail("not a name a file can have here");
  return WriteHostFile(path, data, size, how);
}

const char* WriteProblem() { return Problem; }

void UseNamedTemporaryFiles(bool named) { NamedOnly = named; }
void UseCopiedBackups(bool copied) { CopiedBackups = copied; }
