// DOS-style file names on the host: '\' becomes '/', and a path component with no
// exact match is looked up ignoring case in its folder. Only regular files open; a
// directory, FIFO or device never does, and is never opened to find out.
#include "platform/machine/hostfile.h"
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

namespace {

constexpr size_t kMaxPath = 4096;

enum class Entry { None, File, Folder, Other };

Entry EntryAt(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return Entry::None;   // follows links: a link to a file is a file
  if (S_ISREG(st.st_mode)) return Entry::File;
  if (S_ISDIR(st.st_mode)) return Entry::Folder;
  return Entry::Other;
}

bool Append(char* path, const char* part, size_t length) {
  const size_t used = std::strlen(path);
  const bool slash = used > 0 && path[used - 1] != '/';
  if (used + slash + length + 1 > kMaxPath) return false;
  if (slash) path[used] = '/';
  std::memcpy(path + used + slash, part, length);
  path[used + slash + length] = '\0';
  return true;
}

// Appends the component `part` to `path`: its exact name when that exists, else the
// first name (in byte order) of the folder that matches it ignoring case, else the
// name as typed. Returns false when the path grows too long.
bool AppendComponent(char* path, const char* part, size_t length) {
  char exact[kMaxPath];
  std::strcpy(exact, path);
  if (!Append(exact, part, length)) return false;
  if (EntryAt(exact) != Entry::None || length == 0) {
    std::strcpy(path, exact);
    return true;
  }
  char wanted[kMaxPath];
  std::memcpy(wanted, part, length);
  wanted[length] = '\0';
  char best[kMaxPath] = "";
  if (DIR* dir = opendir(path[0] ? path : ".")) {
    while (dirent* e = readdir(dir)) {
      if (strcasecmp(e->d_name, wanted) == 0 && (!best[0] || std::strcmp(e->d_name, best) < 0)) {
        std::strcpy(best, e->d_name);
      }
    }
    closedir(dir);
  }
  return Append(path, best[0] ? best : wanted, best[0] ? std::strlen(best) : length);
}

// Builds the host path component by component. True when every folder on the way exists.
bool Resolve(const char* name, char* path) {
  char typed[kMaxPath];
  size_t n = 0;
  for (; name[n] && n + 1 < kMaxPath; ++n) typed[n] = name[n] == '\\' ? '/' : name[n];
  if (name[n]) return false;
  typed[n] = '\0';
  path[0] = '\0';
  const char* p = typed;
  if (*p == '/') {
    std::strcpy(path, "/");
    while (*p == '/') ++p;
  }
  while (*p) {
    const char* end = std::strchr(p, '/');
    const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (!AppendComponent(path, p, length)) return false;
    if (!end) break;
    if (EntryAt(path) != Entry::Folder) return false;
    p = end;
    while (*p == '/') ++p;
  }
  return path[0] != '\0';
}

}  // namespace

bool HostFileName(const char* name, bool for_writing, char* path, size_t size) {
  if (!name || !name[0] || size == 0) return false;
  char found[kMaxPath];
  if (!Resolve(name, found)) return false;
  const Entry kind = EntryAt(found);
  if (kind == Entry::Folder || kind == Entry::Other) return false;
  if (kind == Entry::None && !for_writing) return false;
  if (std::strlen(found) + 1 > size) return false;
  std::strcpy(path, found);
  return true;
}

FILE* HostOpen(const char* name, const char* mode) {
  const bool writing = mode[0] == 'w' || mode[0] == 'a';
  const bool update = std::strchr(mode, '+') != nullptr;
  char path[kMaxPath];
  if (!HostFileName(name, writing, path, sizeof path)) return nullptr;
  int flags = writing || update ? (update ? O_RDWR : O_WRONLY) : O_RDONLY;
  if (writing) flags |= O_CREAT;
  if (mode[0] == 'a') flags |= O_APPEND;
  // Non-blocking, so that whatever stands there now cannot hold the open; then make
  // sure it is a regular file before anything is truncated.
  const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, flags & O_APPEND) != 0 ||
      (mode[0] == 'w' && ftruncate(fd, 0) != 0)) {
    close(fd);
    return nullptr;
  }
  FILE* file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}
