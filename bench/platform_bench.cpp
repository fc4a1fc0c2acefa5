// A present through the video window: five window switches (4F05h) and five copies into
// LinearAddress(0xA0000), against one plain copy of the same 307200 bytes.
#include <benchmark/benchmark.h>
#include <cstring>
#include "platform/machine/bios.h"
#include "platform/machine/host.h"

namespace {

constexpr int kPageSize = kScreenBytes;
uint8_t g_page[kPageSize];
uint8_t g_target[kPageSize];

// The zeroed BX makes function 4F05h set window A. The position counts in 64 KB steps here, so 1
// maps the screen from byte 65536.
void SwitchWindow(uint16_t position) {
  CpuRegs r{};
  r.w.ax = 0x4F05;
  r.w.dx = position;
  MachineInterrupt(0x10, &r);
}

void BankedPresent(benchmark::State& state) {
  MachineReset(MachineSettings{});
  CpuRegs r{};
  r.w.ax = 0x4F02;
  r.w.bx = 0x101;
  MachineInterrupt(0x10, &r);
  for (int i = 0; i < kPageSize; ++i) g_page[i] = static_cast<uint8_t>(i * 31);
  for (auto _ : state) {
    for (int k = 0; k < 5; ++k) {
      SwitchWindow(static_cast<uint16_t>(k));
      // Four full windows carry 262144 bytes, so the fifth copies the remaining 45056 of 307200; a
      // full one would read past the end of g_page.
      std::memcpy(LinearAddress(0xA0000), g_page + k * 65536, k == 4 ? 45056 : 65536);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kPageSize);
}

void PlainCopy(benchmark::State& state) {
  for (int i = 0; i < kPageSize; ++i) g_page[i] = static_cast<uint8_t>(i * 31);
  uint8_t* target = g_target;
  // Once its address escapes here, g_target counts as read at each ClobberMemory, so the compiler
  // cannot drop a copy whose result nothing uses.
  benchmark::DoNotOptimize(target);
  for (auto _ : state) {
    std::memcpy(target, g_page, kPageSize);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kPageSize);
}

}  // namespace

BENCHMARK(BankedPresent);
BENCHMARK(PlainCopy);
BENCHMARK_MAIN();
