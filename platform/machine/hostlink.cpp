// Host requests, the window title and the end hook.
#include "platform/machine/hostlink.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/machine/devices.h"
#include "platform/machine/exit.h"

namespace {

constexpr int kRequestQueue = 64;

HostRequest g_requests[kRequestQueue];
int g_request_head = 0, g_request_count = 0;
std::mutex g_request_mutex;

char g_title[256] = "TARNEK10";
bool g_title_changed = false;

void (*g_end_hook)() = nullptr;
std::thread::id g_program_thread;  // the one that installed the hook runs it
volatile std::sig_atomic_t g_end_signal = 0;
bool g_ending = false;

void OnEndSignal(int signal) { g_end_signal = signal; }

void RunEndHook() {
  if (g_ending) return;  // the hook's own polls do not end the program twice
  g_ending = true;
  if (g_end_hook) g_end_hook();
}

}  // namespace

void HostLinkReset() {
  std::lock_guard<std::mutex> lock(g_request_mutex);
  g_request_head = g_request_count = 0;
}

bool HostRealTime() { return MachineRealTime(); }

HostRequest HostTakeRequest() {
  std::lock_guard<std::mutex> lock(g_request_mutex);
  if (g_request_count == 0) return HostRequest::None;
  const HostRequest r = g_requests[g_request_head];
  g_request_head = (g_request_head + 1) % kRequestQueue;
  --g_request_count;
  return r;
}

void HostPostRequest(HostRequest request) {
  {
    std::lock_guard<std::mutex> lock(g_request_mutex);
    if (g_request_count == kRequestQueue) return;
    g_requests[(g_request_head + g_request_count++) % kRequestQueue] = request;
  }
  MachineNotifyInput();
}

void HostSetTitle(const char* title) {
  if (std::strncmp(g_title, title, sizeof g_title - 1) == 0) return;
  std::strncpy(g_title, title, sizeof g_title - 1);
  g_title_changed = true;
}

const char* HostTitle(bool* changed) {
  *changed = g_title_changed;
  g_title_changed = false;
  return g_title;
}

void HostSetEndHook(void (*hook)()) {
  g_end_hook = hook;
  g_program_thread = std::this_thread::get_id();
  // A signal the program was started ignoring (nohup, a background job) stays ignored.
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
  }
}

void HostEndByWindow() {
  RunEndHook();
  MachineExit(0);
}

void HostRunEndHookNow() {
  if (g_end_hook && !g_ending) g_end_hook();
}

void HostPollSignals() {
  const int signal = g_end_signal;
  if (signal == 0 || g_ending || std::this_thread::get_id() != g_program_thread) return;
  RunEndHook();
  // Ends as the signal would have: the parent sees the program killed by it.
  CurrentBackend()->shutdown();
  MachineThreadStop();
  std::fflush(stdout);
  std::fflush(stderr);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}
