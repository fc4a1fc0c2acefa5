// Draws the test picture through the machine's services (VBE mode 101h, banked window,
// DAC ports), then reports mouse clicks and console keys as lines in a log file until the
// window is closed. With an input script, it ends itself (status 0) after the first click.
// Usage: sdl_pattern LOG_FILE
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/machine/bios.h"
#include "platform/machine/console.h"
#include "platform/machine/exit.h"
#include "platform/machine/host.h"
#include "platform/machine/ports.h"
#include "platform/start.h"
#include "tests/e2e/sdl/pattern.h"

namespace {

uint8_t g_picture[kPatternWidth * kPatternHeight];

void Interrupt(uint8_t intno, uint16_t ax, uint16_t bx = 0, uint16_t dx = 0,
               CpuRegs* out = nullptr) {
  CpuRegs regs{};
  regs.w.ax = ax;
  regs.w.bx = bx;
  regs.w.dx = dx;
  MachineInterrupt(intno, &regs);
  if (out) *out = regs;
}

void DrawPattern() {
  for (int y = 0; y < kPatternHeight; ++y)
    for (int x = 0; x < kPatternWidth; ++x) g_picture[y * kPatternWidth + x] = PatternIndex(x, y);
  const int total = kPatternWidth * kPatternHeight;
  for (int bank = 0; bank * 65536 < total; ++bank) {
    Interrupt(0x10, 0x4F05, 0, static_cast<uint16_t>(bank));
    const int size = total - bank * 65536 < 65536 ? total - bank * 65536 : 65536;
    std::memcpy(LinearAddress(0xA0000), g_picture + bank * 65536, size);
  }
  PortOut(0x3C8, 0);
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) PortOut(0x3C9, PatternDac(i, c));
}

}  // namespace

int main(int argc, char** argv) {
  PlatformStart();
  if (argc != 2) {
    std::fprintf(stderr, "usage: sdl_pattern LOG_FILE\n");
    return 2;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (!log) return 2;
  const bool scripted = std::getenv("TARNEK_SCRIPT") != nullptr;
  Interrupt(0x10, 0x4F02, 0x101);
  DrawPattern();
  Interrupt(0x33, 0x0000);
  std::fprintf(log, "ready\n");
  std::fflush(log);
  const uint64_t end = MachineNow() + 60 * kUnitsPerSecond;
  bool was_down = false;
  while (MachineNow() < end) {
    CpuRegs mouse{};
    Interrupt(0x33, 0x0003, 0, 0, &mouse);
    const bool down = mouse.w.bx & 1;
    if (down && !was_down) {
      std::fprintf(log, "click %d %d\n", mouse.w.cx / 8, mouse.w.dx / 8);
      std::fflush(log);
      if (scripted) {
        std::fclose(log);
        MachineExit(0);
      }
    }
    was_down = down;
    while (ConsoleKeyAvailable()) {
      std::fprintf(log, "key %d\n", ConsoleReadKey());
      std::fflush(log);
    }
    PortIn(0x3DA);
  }
  std::fclose(log);
  MachineExit(4);  // nobody closed the window
}
