// How much of the host CPU a waiting program costs on the SDL backend: one spinning on
// the input status port for the start of each retrace, one spinning on memory that the
// timer interrupt changes (calling the idle hint each pass). Each runs for SECONDS
// (default 10) and reports (user + system time) / wall time of the whole process.
// Needs a display: run it under Xvfb with bench/run-sdl-idle. Target: under 5 % each.
// Exit status 1 when a figure is over the target.
#include <sys/resource.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include "platform/machine/bios.h"
#include "platform/machine/exit.h"
#include "platform/machine/host.h"
#include "platform/machine/interrupts.h"
#include "platform/machine/ports.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr double kTargetPercent = 5.0;

std::atomic<uint32_t> g_ticks{0};
InterruptHandler g_old_timer = nullptr;

void TimerHandler() {
  g_ticks.fetch_add(1);
  CallInterruptHandler(g_old_timer);  // the old handler sends the end of interrupt
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Runs `spin` until `seconds` of machine time have passed; returns the CPU share in %.
double Measure(const char* name, double seconds, long (*spin)()) {
  const uint64_t end = MachineNow() + static_cast<uint64_t>(seconds * kUnitsPerSecond);
  const double cpu0 = CpuSeconds(), wall0 = WallSeconds();
  long passes = 0;
  while (MachineNow() < end) passes += spin();
  const double percent = 100.0 * (CpuSeconds() - cpu0) / (WallSeconds() - wall0);
  std::printf("%-34s %6.2f %% of one core  (%ld waits in %.1f s)\n", name, percent, passes,
              seconds);
  return percent;
}

// WaitSnow: until the retrace ends, then until the next one starts.
long WaitForRetrace() {
  while (PortIn(0x3DA) & 8) {
  }
  while (!(PortIn(0x3DA) & 8)) {
  }
  return 1;
}

// A wait for the next timer tick in memory, as the library's frame pacing does.
long WaitForTick() {
  const uint32_t start = g_ticks.load();
  while (g_ticks.load() == start) IdleHint();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  MachineReset(MachineSettings{});
  if (!SdlStart(false)) return 2;
  CpuRegs regs{};
  regs.w.ax = 0x4F02;
  regs.w.bx = 0x101;
  MachineInterrupt(0x10, &regs);
  g_old_timer = GetInterruptVector(8);
  SetInterruptVector(8, TimerHandler);
  // 70 ticks a second, the rate of the library's timer.
  PortOut(0x43, 0x34);
  PortOut(0x40, 1193182 / 70 & 0xFF);
  PortOut(0x40, 1193182 / 70 >> 8);

  const double snow = Measure("status port (retrace wait)", seconds, WaitForRetrace);
  const double memory = Measure("memory loop with idle hint", seconds, WaitForTick);
  SetInterruptVector(8, g_old_timer);
  MachineExit(snow < kTargetPercent && memory < kTargetPercent ? 0 : 1);
}
