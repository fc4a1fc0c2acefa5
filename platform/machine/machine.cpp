// The machine as a whole: its settings, the power-on reset of every device, and the end
// of the program.
#include <cstdio>
#include <cstdlib>
#include "platform/machine/devices.h"
#include "platform/machine/exit.h"

namespace {

// A reset stores the settings, resets the devices and runs the registered hooks last, so hooks
// find the devices already reset. An exit shuts the backend down before it stops the machine's
// thread.
constexpr int kMaxResetHooks = 4;

MachineSettings g_settings;
void (*g_reset_hooks[kMaxResetHooks])() = {};

}  // namespace

const MachineSettings& MachineCurrentSettings() { return g_settings; }

void MachineAtReset(void (*hook)()) {
  for (auto*& slot : g_reset_hooks) {
    // Slots fill from the front and are not freed, so a repeated hook is met before an empty slot
    // and runs once per reset.
    if (slot == hook) return;
    if (!slot) {
      slot = hook;
      return;
    }
  }
  std::fputs("MachineAtReset: no room for another hook\n", stderr);
  std::abort();
}

void MachineReset(const MachineSettings& settings) {
  ClockReset();
  g_settings = settings;
  InterruptsReset();
  PitReset();
  KeyboardReset();
  PortsReset();
  DacReset();
  VideoReset();
  VideoBandwidthReset();
  DpmiReset();
  MouseReset();
  ConsoleReset();
  HostLinkReset();
  TraceReset();
  for (auto* hook : g_reset_hooks) {
    if (hook) hook();
  }
}

void MachineExit(int status) {
  CurrentBackend()->shutdown();
  MachineThreadStop();
  std::fflush(stdout);
  std::fflush(stderr);
  // Keeps the low byte: 256 ends as 0.
  std::exit(status & 0xFF);
}
