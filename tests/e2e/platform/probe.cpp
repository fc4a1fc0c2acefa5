// A program shaped like the editor's loop, for driving the platform from outside: sets
// the mode, then every pass reads the mouse, waits for retrace and tests the left
// button, printing each pass that saw it held. Escape on the console ends it.
#include <cstdio>
#include "platform/machine/bios.h"
#include "platform/machine/console.h"
#include "platform/machine/exit.h"
#include "platform/machine/host.h"
#include "platform/machine/ports.h"
#include "platform/start.h"

namespace {

CpuRegs Call(uint8_t intno, uint16_t ax, uint16_t bx = 0) {
  CpuRegs r{};
  r.w.ax = ax;
  r.w.bx = bx;
  MachineInterrupt(intno, &r);
  return r;
}

void WaitSnow() {
  while (PortIn(0x3DA) & 8) {
  }
  while (!(PortIn(0x3DA) & 8)) {
  }
}

}  // namespace

int main() {
  PlatformStart();
  if (Call(0x10, 0x4F02, 0x101).b.ah == 1) MachineExit(-1);
  if (Call(0x33, 0).w.ax != 0xFFFF) {
    ConsoleWrite("no mouse\n");
    MachineExit(1);
  }
  for (;;) {
    const CpuRegs at = Call(0x33, 3);
    WaitSnow();
    if (Call(0x33, 3).w.bx & 1) std::printf("left %d %d\n", at.w.cx / 8, at.w.dx / 8);
    Call(0x33, 3);
    if (ConsoleKeyAvailable() && ConsoleReadKey() == 27) break;
  }
  std::fflush(stdout);
  MachineExit(0);
}
