// The machine as a whole: its settings, the power-on reset of every device, and the end
// of the program.
#include <cstdio>
#include <cstdlib>
#include "platform/machine/devices.h"

namespace {

MachineSettings g_settings;

}  // namespace

const MachineSettings& MachineCurrentSettings() { return g_settings; }

void MachineReset(const MachineSettings& settings) {
  ClockReset();
  g_settings = settings;
  InterruptsReset();
  PitReset();
  KeyboardReset();
  PortsReset();
  DacReset();
  VideoReset();
  DpmiReset();
  MouseReset();
  ConsoleReset();
  TraceReset();
  ScriptUnload();
}

void MachineExit(int status) {
  CurrentBackend()->shutdown();
  MachineThreadStop();
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status & 0xFF);
}
