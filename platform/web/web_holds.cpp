// flock in the page: the runtime's own pretends to lock and does nothing. This one asks
// the page (holds.js), which keeps each lock for its descriptor and tells the other tabs
// of the page under which name a file is held, so a second tab takes another autosave
// name as a second process does beside a window. Names are taken across the tabs too,
// before a file is held or written under them.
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
// Takes a name for this tab across the tabs (a Web Lock): 1 this tab's, 0 another's,
// -1 the lock manager's answer is still to come. It can be waited for only when no
// call of the program is asleep meanwhile (the page's closing handlers call in while it
// sleeps): else a name not known to be this tab's is not.
EM_JS(int, PageTakeName, (const char* path), {
  if (!window.tarnekHolds) return 1;
  var answer = window.tarnekHolds.take(PATH_FS.resolve(UTF8ToString(path)));
  return answer < 0 && Asyncify.currData ? 0 : answer;
});
EM_ASYNC_JS(int, PageTakeAnswer, (const char* path), {
  return await window.tarnekHolds.taking(PATH_FS.resolve(UTF8ToString(path)));
});
// clang-format on

bool SameFile(int fd, const char* path) { return PageSameFile(fd, path) != 0; }

// The tabs each keep a copy of the folder, so a tab's file under a name may reach
// another tab only after that one has written its own: the name is taken first.
bool TakeAcrossTabs(const char* path) {
  const int answer = PageTakeName(path);
  return (answer < 0 ? PageTakeAnswer(path) : answer) == 1;
}

}  // namespace

void WebHoldsOpen() {
  SetSameFileTest(SameFile);
  SetNameTaker(TakeAcrossTabs);
}

extern "C" int flock(int fd, int op) {
  const int answer = PageFlock(fd, op);
  if (answer == 0) return 0;
  errno = answer == 1 ? EWOULDBLOCK : EBADF;
  return -1;
}
