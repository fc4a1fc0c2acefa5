// Watches programs' windows on an X display, for bench/run-window-bench.
//   window_watch start PROGRAM [ARGS...]
//     starts the program and prints "PID MS": its process id and the milliseconds from
//     the start to its first frame (the first time the program has drawn all of its
//     mapped window, as the X server reports drawing), or "PID -1" when none came within
//     WATCH_TIMEOUT_MS (default 10000): a window that is mapped and never drawn has
//     no first frame, whatever colour the server shows it in. The program runs on.
//   window_watch blink PID X Y SECONDS
//     samples pixel (X, Y) of that process's window every 2 ms for SECONDS and prints
//     "CYCLE_MS CYCLES": the median time from one change to white to the next.
// Run it on an Xvfb started with -retro (the root's weave shows a person looking at the
// screen which windows are drawn); it needs the server's DAMAGE extension.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

// Windows come and go while we look (a program's short-lived helper windows): errors
// about a window that is gone are no failure.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

long WindowPid(Display* display, Window window) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  if (pid_atom == None) return -1;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && count == 1 && format == 32)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

// The mapped top-level window of that process, or None.
Window FindWindow(Display* display, long pid) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  Window found = None;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable && WindowPid(display, children[i]) == pid)
      found = children[i];
  }
  if (children) XFree(children);
  return found;
}

// The pixels of a square of the window, or an empty list when it cannot be read.
std::vector<unsigned long> Pixels(Display* display, Window window, int x, int y, int size) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(display, window, x, y, size, size, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i) pixels.push_back(XGetPixel(image, i, j));
  XDestroyImage(image);
  return pixels;
}

// Which parts of a window its program has drawn, in cells of a 16 x 16 grid.
struct Coverage {
  Window window = None;
  bool cell[16][16] = {};
};

// Marks the cells that the rectangle covers whole; true once every cell is covered.
bool Cover(Coverage* c, const XRectangle& r, int width, int height) {
  bool all = true;
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 16; ++i) {
      const int x0 = width * i / 16, x1 = width * (i + 1) / 16;
      const int y0 = height * j / 16, y1 = height * (j + 1) / 16;
      if (r.x <= x0 && r.y <= y0 && r.x + r.width >= x1 && r.y + r.height >= y1)
        c->cell[j][i] = true;
      all = all && c->cell[j][i];
    }
  return all;
}

// Every window created on the display is watched for drawing from its creation on
// (XDamage); mapping a window draws nothing, so only the program's own picture counts.
// Drawn: the program's mapped window has had all of itself drawn.
int Start(char** argv) {
  Display* display = XOpenDisplay(nullptr);
  int damage_event = 0, damage_error = 0;
  if (!display || !XDamageQueryExtension(display, &damage_event, &damage_error)) return 2;
  XSetErrorHandler(IgnoreError);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // Not our standard output: whoever reads it would wait for the program to end.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 1);
    execvp(argv[0], argv);
    _exit(127);
  }
  const char* limit = std::getenv("WATCH_TIMEOUT_MS");
  const double timeout_ms = limit && *limit ? std::atof(limit) : 10000;
  std::vector<Coverage> windows;
  bool drawn = false;
  while (!drawn && Ms(start) < timeout_ms) {
    if (!XPending(display)) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
      continue;
    }
    if (event.type != damage_event + XDamageNotify) continue;
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, damage.drawable, &a) || a.map_state != IsViewable ||
        WindowPid(display, damage.drawable) != pid)
      continue;
    Coverage* c = nullptr;
    for (Coverage& w : windows)
      if (w.window == damage.drawable) c = &w;
    if (!c) {
      windows.push_back(Coverage{});
      c = &windows.back();
      c->window = damage.drawable;
    }
    drawn = Cover(c, damage.area, a.width, a.height);
  }
  if (!drawn) {
    std::printf("%d -1\n", pid);
    return 1;
  }
  std::printf("%d %.1f\n", pid, Ms(start));
  XCloseDisplay(display);
  return 0;
}

int Blink(long pid, int x, int y, double seconds) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  XSetErrorHandler(IgnoreError);
  const Window window = FindWindow(display, pid);
  if (window == None) return 1;
  const auto start = std::chrono::steady_clock::now();
  std::vector<double> on_times;
  int last = -1;
  while (Ms(start) < seconds * 1000) {
    const std::vector<unsigned long> pixel = Pixels(display, window, x, y, 1);
    if (pixel.empty()) break;
    const int bright = (pixel[0] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    if (bright == 1 && last == 0) on_times.push_back(Ms(start));
    last = bright;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::vector<double> cycles;
  for (size_t i = 1; i < on_times.size(); ++i) cycles.push_back(on_times[i] - on_times[i - 1]);
  std::sort(cycles.begin(), cycles.end());
  const double median = cycles.empty() ? 0 : cycles[cycles.size() / 2];
  std::printf("%.0f %zu\n", median, cycles.size());
  XCloseDisplay(display);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "start") == 0) return Start(argv + 2);
  if (argc == 6 && std::strcmp(argv[1], "blink") == 0)
    return Blink(std::atol(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atof(argv[5]));
  std::fprintf(stderr, "usage: window_watch start PROGRAM [ARGS...] | blink PID X Y SECONDS\n");
  return 2;
}
