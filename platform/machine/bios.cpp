// Plain interrupt calls: INT 10h (video BIOS) and INT 33h (mouse driver).
#include "platform/machine/bios.h"
#include "platform/machine/devices.h"

void MachineInterrupt(uint8_t intno, CpuRegs* regs) {
  TraceInterrupt(intno, *regs);
  if (intno == 0x10) VideoBios(&regs->w.ax, &regs->w.bx, &regs->w.cx, &regs->w.dx, nullptr);
  if (intno == 0x33) MouseDriver(regs);
}
