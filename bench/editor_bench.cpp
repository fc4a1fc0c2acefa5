// One pass of the editor's loop without the retrace wait (compose, cursor, present),
// against the same copies made as plain memcpy calls: the frame half, 852 tiles of 16
// rows of 16 bytes, and the 307200-byte present. The pass should stay within 2x.
// The parts of the pass are measured one by one as well, to show where its time goes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench/editor_setup.h"
#include "editor/mapsize.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "lib/display.h"
#include "lib/font.h"
#include "lib/mouse.h"
#include "platform/machine/host.h"

namespace {

using bench::g_back, bench::g_temp, bench::g_tiles;

void SetUpEditor() {
  MachineReset(MachineSettings{});
  bench::SetUpEditor();
}

void EditorPass(benchmark::State& state) {
  SetUpEditor();
  for (auto _ : state) {
    bench::DrawPass();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(EditorPass);

// The same pass with the undo history's compare after it, as the main loop runs it while
// a button is held (a pass without one compares nothing): the cost of undo is this
// against EditorPass.
void EditorPassWithUndo(benchmark::State& state) {
  SetUpEditor();
  UndoForget();
  for (auto _ : state) {
    bench::DrawPass();
    UndoAfterPass(true, false);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(EditorPassWithUndo);

// The compare alone: a button held and nothing changed, a cell painted, and the end of
// a press (the whole grid compared once).
void UndoCompare(benchmark::State& state) {
  SetUpEditor();
  UndoForget();
  for (auto _ : state) {
    if (state.range(0) == 1) Map[7][7].TileNum[0]++;
    UndoAfterPass(true, state.range(0) == 2);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(UndoCompare)->Arg(0)->Arg(1)->Arg(2);

// Memory of 1000 steps of full-map size changes: a 150 x 150 map of busy cells shrunk
// by 10 columns (1500 cells cleared), then grown and filled again, 500 times each.
void UndoThousandSizeSteps(benchmark::State& state) {
  SetUpEditor();
  for (auto _ : state) {
    for (int x = 0; x < MAP_SIZE; x++)
      for (int y = 0; y < MAP_SIZE; y++) Map[x][y].TileNum[0] = uint16_t(1 + (x + y) % 100);
    MapHeader.MaxX = MapHeader.MaxY = MAP_SIZE;
    WorkX = WorkY = 0;
    UndoForget();
    for (int step = 0; step < 1000; step++) {
      if (step % 2 == 0) {
        MapXlenMinus(10);
      } else {
        MapXlenPlus(10);
        for (int x = MAP_SIZE - 10; x < MAP_SIZE; x++)
          for (int y = 0; y < MAP_SIZE; y++) Map[x][y].TileNum[0] = uint16_t(1 + (x + y) % 100);
      }
      UndoAfterPass(true, true);
    }
    state.counters["bytes"] = double(UndoMemory());
    state.counters["steps_kept"] = UndoSteps();
    int undone = 0;
    while (Undo()) undone++;
    state.counters["undone"] = undone;
  }
}
BENCHMARK(UndoThousandSizeSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

// The pass's parts one by one, to see where its time goes.
void PassMainScreen(benchmark::State& state) {
  SetUpEditor();
  for (auto _ : state) {
    PutMainScreen();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PassMainScreen);

void PassTexts(benchmark::State& state) {
  SetUpEditor();
  for (auto _ : state) {
    PutWorkScreen();
    PutMouseGraphic(BackPage);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PassTexts);

void PassPresent(benchmark::State& state) {
  SetUpEditor();
  for (auto _ : state) {
    Vram2Display(BackPage);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PassPresent);

void PlainCopies(benchmark::State& state) {
  static uint8_t screen[kScreenBytes];
  SetUpEditor();
  for (auto _ : state) {
    std::memcpy(g_back + 153600, g_temp + 153600, 153600);
    for (int t = 0; t < 852; t++) {
      const int x = 16 * (t % 40), y = 16 * (t / 40 % 20);
      for (int r = 0; r < 16; r++)
        std::memcpy(g_back + (y + r) * 640 + x, g_tiles[t % 150] + 16 * r, 16);
    }
    std::memcpy(screen, g_back, sizeof screen);
    benchmark::DoNotOptimize(screen);  // else the copy into a page nobody reads is dropped
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlainCopies);

}  // namespace

BENCHMARK_MAIN();
