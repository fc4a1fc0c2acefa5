// flock in the page: the runtime's own pretends to lock and does nothing. This one asks
// the page (holds.js), which keeps each lock for its descriptor and tells the other tabs
// of the page under which name a file is held, so a second tab takes another autosave
// name as a second process does beside a window.
#include "platform/web/web_holds.h"

#include <emscripten.h>
#include <sys/file.h>

#include <cerrno>

#include "platform/hostfs/holds.h"

namespace {

// 0: locked (or unlocked); 1: held by another descriptor or tab; 2: no such descriptor.
// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(int, PageFlock, (int fd, int op), {
  return window.tarnekHolds ? window.tarnekHolds.flock(fd, op) : 0;
});
// Whether descriptor fd is the file now at path (not replaced by another).
EM_JS(int, PageSameFile, (int fd, const char* path), {
  return window.tarnekHolds ? window.tarnekHolds.sameFile(fd, UTF8ToString(path)) : 1;
});
// clang-format on

bool SameFile(int fd, const char* path) { return PageSameFile(fd, path) != 0; }

}  // namespace

void WebHoldsOpen() { SetSameFileTest(SameFile); }

extern "C" int flock(int fd, int op) {
  const int answer = PageFlock(fd, op);
  if (answer == 0) return 0;
  errno = answer == 1 ? EWOULDBLOCK : EBADF;
  return -1;
}
