// A frame of tarnek-play while walking (the step, both layers of 41 x 31 cells, the
// walker, the present) against one pass of the editor's loop (compose, cursor, present),
// both on the machine without a window. Also a whole walking frame with the timer's pacing
// on virtual time, and a night frame (the colour table over the whole Page).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/editor_setup.h"
#include "editor/control.h"
#include "editor/state.h"
#include "lib/display.h"
#include "lib/keyboard.h"
#include "lib/mouse.h"
#include "lib/timer.h"
#include "platform/machine/host.h"
#include "play/frame.h"
#include "play/night.h"
#include "play/walker.h"

namespace {

uint8_t Tiles[TILE_COUNT][TILE_BYTES];
uint8_t* TilePointers[TILE_COUNT];
uint8_t Colours[768];

PlayWorld WalkWorld() {
  MachineReset(MachineSettings{});
  InitVesaMode();
  for (int t = 0; t < TILE_COUNT; t++) {
    for (int i = 0; i < TILE_BYTES; i++) Tiles[t][i] = uint8_t((t + i / 16 + i % 3) % 132);
    TilePointers[t] = Tiles[t];
  }
  for (int i = 0; i < 768; i++) Colours[i] = uint8_t(i * 5);
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++)
      Map[x][y] = _MAP{{uint16_t((x * 7 + y) % 150), uint16_t((x + y) % 4 ? 0 : 3)}, 0, 0};
  NightPrepare(Colours);
  Walker = WalkerState{};
  Walker.y = 75;
  InitKey();
  tov::scan[0x4D].store(1);  // right held: a step under way in every frame
  return PlayWorld{Map, MAP_SIZE, MAP_SIZE, TilePointers, TILE_COUNT, Colours, PLAY_WALKER};
}

// Back to the left edge before the right one stops the walk.
void KeepWalking() {
  if (Walker.x >= MAP_SIZE - 2 && Walker.dx == 0) Walker.x = 0;
}

void PlayWalkFrame(benchmark::State& state) {
  const PlayWorld world = WalkWorld();
  if (state.range(0)) NightToggle();
  for (auto _ : state) {
    KeepWalking();
    if (PlayStepFrame(world, 1)) PlayDrawFrame(world);
    benchmark::ClobberMemory();
  }
  if (NightOn()) NightToggle();
}
BENCHMARK(PlayWalkFrame)->Arg(0)->Arg(1)->ArgName("night");

// With the pacing: the 70 Hz timer installed and FrameDelay(1) after the frame, as Play
// runs it (virtual time: the wait costs the machine's bookkeeping only).
void PlayPacedFrame(benchmark::State& state) {
  const PlayWorld world = WalkWorld();
  InstallTimerInterrupt(70);
  for (auto _ : state) {
    KeepWalking();
    if (PlayStepFrame(world, 1)) PlayDrawFrame(world);
    FrameDelay(1);
  }
  UnInstallTimerInterrupt();
}
BENCHMARK(PlayPacedFrame);

void EditorPass(benchmark::State& state) {
  MachineReset(MachineSettings{});
  bench::SetUpEditor();
  for (auto _ : state) {
    bench::DrawPass();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(EditorPass);

// The whole of Control, its retrace wait included (virtual time), no button down.
void EditorControl(benchmark::State& state) {
  MachineReset(MachineSettings{});
  bench::SetUpEditor();
  for (auto _ : state) Control();
}
BENCHMARK(EditorControl);

}  // namespace

BENCHMARK_MAIN();
