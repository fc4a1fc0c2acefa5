// Presentation of a Page against a plain copy of the same size, and drawing a 40-character
// mixed Korean and Latin text.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "lib/display.h"
#include "lib/font.h"
#include "lib/johab.h"
#include "platform/machine/host.h"

using tov::Bank, tov::E_FONT, tov::H_FONT1, tov::H_FONT2, tov::H_FONT3;

namespace {

constexpr size_t kPageBytes = kScreenBytes;

void StartDisplay() {
  MachineReset(MachineSettings{});
  Bank = BankInfo{};
  InitVesaMode();
}

void BM_Vram2Display(benchmark::State& state) {
  StartDisplay();
  std::vector<uint8_t> page(kPageBytes);
  for (size_t i = 0; i < page.size(); i++) page[i] = static_cast<uint8_t>(i * 13);
  for (auto _ : state) {
    Vram2Display(page.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(BM_Vram2Display);

// The baseline: one memcpy of a whole screen between two buffers that were both written
// before timing. They sit in one block, the destination half a page off the source's 4 KB
// phase: two heap blocks allocated one after the other lie a multiple of 4 KB apart (plus
// the allocator's header), and a copy between them stalls on loads that alias the stores
// just made, which measures the placement rather than the copy.
void BM_PlainCopy307200(benchmark::State& state) {
  constexpr size_t kPhase = 2048;
  std::vector<uint8_t> block(2 * kPageBytes + 4096 + kPhase);
  uint8_t* source = block.data();
  uint8_t* screen = block.data() + kPageBytes + 4096 - (kPageBytes % 4096) + kPhase;
  for (size_t i = 0; i < kPageBytes; i++) source[i] = static_cast<uint8_t>(i * 13);
  std::memcpy(screen, source, kPageBytes);
  for (auto _ : state) {
    std::memcpy(screen, source, kPageBytes);
    benchmark::DoNotOptimize(screen);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kPageBytes));
}
BENCHMARK(BM_PlainCopy307200);

// Glyphs of about a quarter ink, from a fixed pseudo-random sequence.
void FillFonts() {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    const uint8_t a = static_cast<uint8_t>(seed >> 16);
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(a & (seed >> 16));
  };
  for (uint8_t* p = &H_FONT1[0][0][0]; p < &H_FONT1[0][0][0] + sizeof H_FONT1; p++) *p = next();
  for (uint8_t* p = &H_FONT2[0][0][0]; p < &H_FONT2[0][0][0] + sizeof H_FONT2; p++) *p = next();
  for (uint8_t* p = &H_FONT3[0][0][0]; p < &H_FONT3[0][0][0] + sizeof H_FONT3; p++) *p = next();
  for (uint8_t* p = &E_FONT[0][0]; p < &E_FONT[0][0] + sizeof E_FONT; p++) *p = next();
}

// 40 characters: 12 syllables and 28 Latin characters.
constexpr const char* kText = "저장하기 불러오기 표면모드 This Program Make By Dovr"_jh;

void BM_Hputs40(benchmark::State& state) {
  FillFonts();
  std::vector<uint8_t> page(kPageBytes);
  const uint32_t flags = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    Hputs(10, 100, kText, 255, flags, page.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Hputs40)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
