// Signals held off around a save.
#include "platform/hostfs/signalhold.h"

#include <pthread.h>

#include <atomic>

namespace {

std::atomic<bool> Arrived[_NSIG];

void NoteArrival(int sig) { Arrived[sig].store(true); }

// Signals a fault raises in the thread that caused it: blocking them would not help.
bool Synchronous(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGTRAP ||
         sig == SIGABRT || sig == SIGSYS;
}

// Signals whose default action is to go on: nothing to hold.
bool Harmless(int sig) {
  return sig == SIGCHLD || sig == SIGURG || sig == SIGWINCH || sig == SIGCONT || sig == SIGTSTP ||
         sig == SIGTTIN || sig == SIGTTOU;
}

}  // namespace

void HoldSignals(SignalHold& hold) {
  sigset_t block;
  sigemptyset(&block);
  for (int sig = 1; sig < _NSIG; sig++) {
    hold.held[sig] = false;
    if (sig == SIGKILL || sig == SIGSTOP || Synchronous(sig) || Harmless(sig)) continue;
    if (sigaddset(&block, sig) != 0) continue;  // numbers the C library keeps for itself
    struct sigaction note = {};
    note.sa_handler = NoteArrival;
    sigfillset(&note.sa_mask);
    Arrived[sig].store(false);
    if (sigaction(sig, nullptr, &hold.actions[sig]) != 0 || hold.actions[sig].sa_handler == SIG_IGN)
      continue;
    hold.held[sig] = sigaction(sig, &note, nullptr) == 0;
  }
  pthread_sigmask(SIG_BLOCK, &block, &hold.mask);
}

void ReleaseSignals(SignalHold& hold) {
  for (int sig = 1; sig < _NSIG; sig++)
    if (hold.held[sig]) sigaction(sig, &hold.actions[sig], nullptr);
  pthread_sigmask(SIG_SETMASK, &hold.mask, nullptr);  // what waited in this thread comes now
  for (int sig = 1; sig < _NSIG; sig++)
    if (hold.held[sig] && Arrived[sig].exchange(false)) raise(sig);
}
