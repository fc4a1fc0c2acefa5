// Symbolic links followed one component at a time, each checked before it is followed.
#include "platform/hostfs/links.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path

bool MayFollow(const char* folder, const struct stat& link) {
  struct stat st;
  if (stat(folder[0] ? folder : "/", &st) != 0) return false;
  const bool shared = (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
  return !shared || link.st_uid == st.st_uid || link.st_uid == geteuid();
}

bool Refuse(int why) {
  errno = why;
  return false;
}

// Drops the last component of an absolute path ("" stands for the root).
void DropLast(char* path) {
  char* slash = std::strrchr(path, '/');
  if (slash) *slash = '\0';
}

// The link's target followed by what was left of the path after the link.
bool Expand(const char* link, const char* rest, char* pending, char* resolved) {
  char target[PATH_MAX];
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  char joined[2 * PATH_MAX];
  const int m = std::snprintf(joined, sizeof joined, "%s/%s", target, rest);
  if (m < 0 || size_t(m) >= PATH_MAX) return false;
  if (target[0] == '/') resolved[0] = '\0';
  std::strcpy(pending, joined);
  return true;
}

}  // namespace

bool FollowLinks(const char* path, char* out, size_t size) {
  char resolved[PATH_MAX] = "", pending[PATH_MAX];
  if (std::strlen(path) >= sizeof pending) return false;
  std::strcpy(pending, path);
  if (path[0] != '/' && !getcwd(resolved, sizeof resolved)) return false;
  if (std::strcmp(resolved, "/") == 0) resolved[0] = '\0';
  int links = 0;
  for (char* p = pending; *p;) {
    while (*p == '/') ++p;
    if (!*p) break;
    char* end = std::strchr(p, '/');
    const size_t length = end ? size_t(end - p) : std::strlen(p);
    char* rest = end ? end : p + length;
    if (length == 1 && p[0] == '.') {
      p = rest;
      continue;
    }
    if (length == 2 && p[0] == '.' && p[1] == '.') {
      DropLast(resolved);
      p = rest;
      continue;
    }
    char next[PATH_MAX];
    const int n = std::snprintf(next, sizeof next, "%s/%.*s", resolved, int(length), p);
    if (n < 0 || size_t(n) >= sizeof next) return false;
    struct stat st;
    if (lstat(next, &st) != 0) {
      while (*rest == '/') ++rest;
      if (*rest) return false;  // only the last component may be missing
      std::strcpy(resolved, next);
      break;
    }
    if (S_ISLNK(st.st_mode)) {
      if (++links > kMaxLinks) return Refuse(ELOOP);
      if (!MayFollow(resolved, st)) return Refuse(EPERM);
      char left[PATH_MAX];
      std::strcpy(left, rest);
      if (!Expand(next, left, pending, resolved)) return false;
      p = pending;
      continue;
    }
    std::strcpy(resolved, next);
    p = rest;
  }
  const char* result = resolved[0] ? resolved : "/";
  if (std::strlen(result) + 1 > size) return false;
  std::strcpy(out, result);
  return true;
}
