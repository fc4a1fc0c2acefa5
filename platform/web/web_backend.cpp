// The browser backend. The program runs on the page's only thread; every wait of its
// polls yields to the browser (emscripten_sleep, through Asyncify) so that page events,
// timers and animation frames run meanwhile. Interrupts that fall due on the host's clock
// are delivered at the program's polls and idle hints.
//
// A script replays on a virtual clock paced by the host's: machine time moves only by
// the program's waits, as in headless, and a wait sleeps until the host's clock has
// caught up with it. So the replay runs in real time and sees each command exactly
// where the headless backend does, however slow the browser is at the moment.
#include "platform/web/web_backend.h"
#include <emscripten.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>
#include "platform/hostfs/names.h"
#include "platform/machine/backend.h"
#include "platform/machine/host.h"
#include "platform/machine/hostlink.h"
#include "platform/script/script.h"
#include "platform/web/web_holds.h"
#include "platform/web/web_input.h"
#include "platform/web/web_screen.h"

namespace {

bool g_with_script = false;

// The page's title is the window's: the map's name, `*` while there are unsaved changes.
// JavaScript, not for the C++ formatter.
// clang-format off
EM_JS(void, SetPageTitle, (const char* title), {
  document.title = UTF8ToString(title);
});
// clang-format on

// One reading of the host's clock serves a poll: the poll takes it, and the screen's
// frame check in the poll and the machine's reading just after the poll use it too
// (microseconds apart, finer than the browser's clock shows time anyway). A reading
// costs a call out to the browser, the larger part of a poll's own cost.
double g_poll_reading = 0;
int g_poll_readings = 0;  // reads still to be served from g_poll_reading

double HostNowMs() {
  if (g_poll_readings > 0) {
    --g_poll_readings;
    return g_poll_reading;
  }
  return emscripten_get_now();
}

void WebPoll() {
  g_poll_reading = emscripten_get_now();
  g_poll_readings = g_with_script ? 0 : 2;
  if (g_with_script) ScriptPoll();
  bool changed = false;
  const char* title = HostTitle(&changed);
  if (changed && title && *title) SetPageTitle(title);
  WebScreenRefreshIfDue();
}

// Yields to the browser for `ms` milliseconds, or until input comes (WakeSleep, from the
// page's event handlers). One timer for the whole wait: nothing polls meanwhile.
// JavaScript, not for the C++ formatter.
// clang-format off
EM_ASYNC_JS(void, SleepOrInput, (double ms), {
  await new Promise(function(resolve) {
    var timer = 0;
    var done = function() {
      clearTimeout(timer);
      Module.tarnekWake = null;
      Module.tarnekWakeups = (Module.tarnekWakeups || 0) + 1;  // for the page's benchmark
      resolve();
    };
    timer = setTimeout(done, ms);
    Module.tarnekWake = done;
  });
});

EM_JS(void, WakeSleep, (), {
  if (Module.tarnekWake) Module.tarnekWake();
});
// clang-format on

// The host's clock: a sleep yields to the browser until its time or until input (the
// page's events run during the sleep and wake it). The page has one thread: a wake that
// comes while the program runs needs nothing, its next poll sees the input.
int64_t WebNow() { return static_cast<int64_t>(HostNowMs() * 1e6); }
void WebSleepUntil(int64_t ns) {
  g_poll_readings = 0;
  const int64_t left = ns - WebNow();
  if (left > 0) SleepOrInput(static_cast<double>((left + 999999) / 1000000));
}
void WebWake() { WakeSleep(); }
const HostClock kWebClock = {WebNow, WebSleepUntil, WebWake};

constexpr double kMaxLagMs = 100;     // further behind the host, the lost time is dropped
constexpr double kYieldEveryMs = 16;  // even when behind, the browser gets a turn this often

double g_epoch_ms = 0;  // host time of machine time 0 on the paced clock
double g_last_yield_ms = 0;

double HostMs() { return emscripten_get_now(); }

void PacedWaitUntil(uint64_t until) {
  MachineSetVirtualTime(until);
  const double due = g_epoch_ms + static_cast<double>(until) / kMillisecondUnits;
  const double now = HostMs();
  if (now - due > kMaxLagMs) g_epoch_ms += now - due - kMaxLagMs;
  if (due > now + 0.5) {
    emscripten_sleep(static_cast<unsigned>(due - now + 0.5));
  } else if (now - g_last_yield_ms >= kYieldEveryMs) {
    emscripten_sleep(0);
  } else {
    return;
  }
  g_last_yield_ms = HostMs();
}

void WebShutdown() { WebScreenRefreshNow(); }

// Names the page's folder keeps: a flat folder whose files download under their own
// names on any system, so printable ASCII without folder separators or the characters
// that common file systems refuse.
bool StorableName(const char* name) {
  int length = 0;
  for (const char* p = name; *p; ++p, ++length) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c >= 0x7F) return false;
    for (const char* bad = "\\/:*?\"<>|"; *bad; ++bad)
      if (c == static_cast<unsigned char>(*bad)) return false;
  }
  const bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
  return length > 0 && length <= 255 && !dots && name[length - 1] != ' ' && name[length - 1] != '.';
}

// A name typed, or a path inside the working folder (the saves' own paths: a backup
// is written to the full path of the file it keeps).
bool Storable(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (!slash) return StorableName(path);
  char folder[PATH_MAX];
  const size_t length = size_t(slash - path);
  return getcwd(folder, sizeof folder) && std::strlen(folder) == length &&
         std::strncmp(folder, path, length) == 0 && StorableName(slash + 1);
}

// The page wakes at a frame start only when the screen has a comparison due then.
const Backend kWebBackend = {
    "web", &kWebClock, WebPoll, nullptr, WebShutdown, WebScreenRefreshWanted, Storable};
const Backend kWebPaced = {"web", nullptr, WebPoll, PacedWaitUntil, WebShutdown, nullptr, Storable};

}  // namespace

void WebStart(bool with_script) {
  g_with_script = with_script;
  // The runtime starts with a mask that takes every permission away: files the program
  // writes would then be unreadable. The usual mask of a user's shell instead.
  umask(022);
  WebScreenOpen();
  WebInputOpen();
  WebHoldsOpen();
  if (with_script) {
    g_epoch_ms = HostMs() - static_cast<double>(MachineNow()) / kMillisecondUnits;
    g_last_yield_ms = HostMs();
  }
  MachineSetBackend(with_script ? &kWebPaced : &kWebBackend);
}

// The page is hidden or closing: the program's last word now (the editor keeps its
// unsaved work), and it goes on if the page comes back.
extern "C" EMSCRIPTEN_KEEPALIVE void tarnek_keep_work() { HostRunEndHookNow(); }
