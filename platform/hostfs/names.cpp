// DOS-style file names on the host: '\' becomes '/', and a path component with no exact
// match is looked up ignoring case in its folder.
#include "platform/hostfs/names.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

constexpr size_t kMaxPath = 4096;

bool (*g_storable)(const char* name) = nullptr;

enum class Entry { None, File, Folder, Other };

Entry EntryAt(const char* path) {
  struct stat st;
  if (stat(path, &st) != 0) return Entry::None;  // follows links: a link to a file is a file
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

constexpr int kMaxMatches = 16;  // names of one folder that differ only in case
constexpr size_t kMaxName = 256;

// The names of folder `path` that match `wanted` ignoring case, the exact one first when
// it is there, the others in byte order (the first kMaxMatches of them).
int Matches(const char* path, const char* wanted, char (*out)[kMaxName]) {
  int count = 0;
  DIR* dir = opendir(path[0] ? path : ".");
  if (!dir) return 0;
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, wanted) != 0) continue;
    const bool exact = std::strcmp(e->d_name, wanted) == 0;
    // Its place: first when exact, else after the exact one and every smaller name.
    int at = count;
    while (at > 0 && (exact || (std::strcmp(out[at - 1], wanted) != 0 &&
                                std::strcmp(e->d_name, out[at - 1]) < 0)))
      at--;
    if (at >= kMaxMatches) continue;
    if (count < kMaxMatches) count++;
    std::memmove(out[at + 1], out[at], kMaxName * size_t(count - 1 - at));
    std::strcpy(out[at], e->d_name);
  }
  closedir(dir);
  return count;
}

// Appends the component `part` to `path`: the match number `pick` of Matches, or the name
// as typed when nothing matches (pick 0 only). False when there is no such match or the
// path grows too long.
bool AppendComponent(char* path, const char* part, size_t length, int pick) {
  char wanted[kMaxName];
  if (length == 0 || length >= kMaxName) return pick == 0 && length == 0;
  std::memcpy(wanted, part, length);
  wanted[length] = '\0';
  if (pick == 0) {  // the exact name, when it is there, without reading the folder
    char exact[kMaxPath];
    std::strcpy(exact, path);
    if (Append(exact, part, length) && EntryAt(exact) != Entry::None) {
      std::strcpy(path, exact);
      return true;
    }
  }
  static char found[kMaxMatches][kMaxName];
  const int count = Matches(path, wanted, found);
  if (count == 0) return pick == 0 && Append(path, part, length);
  return pick < count && Append(path, found[pick], std::strlen(found[pick]));
}

// The start of a path: the root for an absolute name, else `folder` as it is written
// ("" for the working folder). Returns the name past its leading slashes.
const char* StartPath(const char* folder, const char* typed, char* path) {
  path[0] = '\0';
  if (*typed == '/') {
    std::strcpy(path, "/");
    while (*typed == '/') ++typed;
  } else if (folder && folder[0] && std::strlen(folder) < kMaxPath) {
    std::strcpy(path, folder);
  }
  return typed;
}

// Builds the host path component by component, the last one being match number `pick`.
// True when every folder on the way exists and there is such a match.
bool Resolve(const char* folder, const char* name, int pick, char* path) {
  char typed[kMaxPath];
  size_t n = 0;
  for (; name[n] && n + 1 < kMaxPath; ++n) typed[n] = name[n] == '\\' ? '/' : name[n];
  if (name[n]) return false;
  typed[n] = '\0';
  const char* p = StartPath(folder, typed, path);
  while (*p) {
    const char* end = std::strchr(p, '/');
    const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
    const char* next = end;
    while (next && *next == '/') ++next;
    const bool last = !next || !*next;
    if (!AppendComponent(path, p, length, last ? pick : 0)) return false;
    if (last) break;
    if (EntryAt(path) != Entry::Folder) return false;
    p = next;
  }
  return path[0] != '\0';
}

bool CopyOut(const char* found, char* path, size_t size) {
  if (std::strlen(found) + 1 > size) return false;
  std::strcpy(path, found);
  return true;
}

}  // namespace

void SetHostNameRule(bool (*storable)(const char* name)) { g_storable = storable; }

bool HostFileName(const char* name, bool for_writing, char* path, size_t size) {
  if (!name || !name[0] || size == 0) return false;
  if (for_writing && g_storable && !g_storable(name)) return false;
  char found[kMaxPath];
  for (int pick = 0; Resolve(nullptr, name, pick, found); pick++) {
    const Entry kind = EntryAt(found);
    if (kind == Entry::File || (kind == Entry::None && for_writing))
      return CopyOut(found, path, size);
    if (for_writing) return false;  // what a write would replace is no regular file
  }
  return false;
}

bool HostMatchIn(const char* folder, const char* name, int pick, char* path, size_t size) {
  if (!name || !name[0] || size == 0) return false;
  char found[kMaxPath];
  for (int at = 0; Resolve(folder, name, at, found); at++) {
    if (EntryAt(found) != Entry::File) continue;
    if (pick-- == 0) return CopyOut(found, path, size);
  }
  return false;
}

FILE* HostOpenMatchIn(const char* folder, const char* name, int* next) {
  if (!name || !name[0]) return nullptr;
  char found[kMaxPath];
  for (int pick = *next; Resolve(folder, name, pick, found); pick++) {
    if (EntryAt(found) != Entry::File) continue;
    if (FILE* file = OpenRegularFile(found, "rb")) {
      *next = pick + 1;
      return file;
    }
  }
  return nullptr;
}

FILE* OpenRegularFile(const char* path, const char* mode) {
  const bool writing = mode[0] == 'w' || mode[0] == 'a';
  const bool update = std::strchr(mode, '+') != nullptr;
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

bool NameStaysInside(const char* name) {
  if (!name || name[0] == '/' || name[0] == '\\') return false;
  if (((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z') && name[1] == ':') return false;
  int depth = 0;
  for (const char* p = name; *p;) {
    size_t length = std::strcspn(p, "/\\");
    if (length == 2 && p[0] == '.' && p[1] == '.') {
      if (--depth < 0) return false;
    } else if (length > 0 && !(length == 1 && p[0] == '.')) {
      depth++;
    }
    p += length;
    if (*p) p++;
  }
  return true;
}
