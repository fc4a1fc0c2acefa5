// What one refresh of the SDL window costs: comparing what was written with the shadow,
// converting 640x480 palette indices through the DAC into ARGB, uploading the texture,
// and (separately) drawing it into the window. Needs a display: run it under Xvfb with
// bench/run-sdl-bench. Target: convert and upload under 1 ms.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include "platform/machine/bios.h"
#include "platform/machine/exit.h"
#include "platform/machine/host.h"
#include "platform/machine/ports.h"
#include "platform/present/present.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/window.h"

namespace {

bool g_window = false;

// A graphics screen of varied pixels and a full palette.
void StartScreen() {
  MachineReset(MachineSettings{});
  g_window = SdlStart(false);
  if (!g_window) return;
  CpuRegs regs{};
  regs.w.ax = 0x4F02;
  regs.w.bx = 0x101;
  MachineInterrupt(0x10, &regs);
  for (int bank = 0; bank < 5; ++bank) {
    CpuRegs window{};
    window.w.ax = 0x4F05;
    window.w.dx = static_cast<uint16_t>(bank);
    MachineInterrupt(0x10, &window);
    uint8_t* memory = LinearAddress(0xA0000);
    for (int i = 0; i < 65536; ++i) memory[i] = static_cast<uint8_t>(i * 7 + bank * 13 + i / 640);
  }
  PortOut(0x3C8, 0);
  for (int i = 0; i < 768; ++i) PortOut(0x3C9, static_cast<uint8_t>(i * 5 % 64));
}

// Changes one DAC entry and one pixel, so every step of the refresh has work to do on
// every row: the worst case, a palette change (fades do that every frame).
void Touch(int n) {
  PortOut(0x3C8, static_cast<uint8_t>(n));
  for (int c = 0; c < 3; ++c) PortOut(0x3C9, static_cast<uint8_t>((n / 256 + n + c) % 64));
  LinearAddress(0xA0000)[n % 65536] ^= 1;
}

bool NeedWindow(benchmark::State& state) {
  if (!g_window) state.SkipWithError("no display: run under Xvfb (bench/run-sdl-bench)");
  return g_window;
}

void BM_ConvertAndUpload(benchmark::State& state) {
  if (!NeedWindow(state)) return;
  int n = 0;
  for (auto _ : state) {
    Touch(++n);
    benchmark::DoNotOptimize(PresentTake());
    PresentDraw();
  }
}
BENCHMARK(BM_ConvertAndUpload)->Unit(benchmark::kMicrosecond);

void BM_ConvertUploadAndPresent(benchmark::State& state) {
  if (!NeedWindow(state)) return;
  int n = 0;
  for (auto _ : state) {
    Touch(++n);
    benchmark::DoNotOptimize(PresentTake());
    PresentDraw();
    PresentShow();
  }
}
BENCHMARK(BM_ConvertUploadAndPresent)->Unit(benchmark::kMicrosecond);

// A frame in which a few rows changed (a cursor moved): only those rows are converted.
void BM_ConvertAndUploadRows(benchmark::State& state) {
  if (!NeedWindow(state)) return;
  int n = 0;
  for (auto _ : state) {
    uint8_t* window = LinearAddress(0xA0000);
    for (int row = 0; row < 16; ++row) window[row * 640 + n % 600] ^= 1;
    ++n;
    benchmark::DoNotOptimize(PresentTake());
    PresentDraw();
  }
}
BENCHMARK(BM_ConvertAndUploadRows)->Unit(benchmark::kMicrosecond);

// A frame in which nothing was written: nothing to compare.
void BM_UnwrittenFrame(benchmark::State& state) {
  if (!NeedWindow(state)) return;
  PresentTake();
  for (auto _ : state) benchmark::DoNotOptimize(PresentTake());
}
BENCHMARK(BM_UnwrittenFrame)->Unit(benchmark::kMicrosecond);

// A frame in which the whole screen was copied again unchanged: every row compared.
void BM_UnchangedFrame(benchmark::State& state) {
  if (!NeedWindow(state)) return;
  PresentTake();
  for (auto _ : state) {
    for (int bank = 0; bank < 5; ++bank) {
      CpuRegs window{};
      window.w.ax = 0x4F05;
      window.w.dx = static_cast<uint16_t>(bank);
      MachineInterrupt(0x10, &window);
      VideoWindowWritten(65536);
    }
    benchmark::DoNotOptimize(PresentTake());
  }
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  StartScreen();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_window) MachineExit(0);
  return 0;
}
