// Saving a 150x150 map over an existing one: with backups off, with NAME.BAK as a second
// name of the old file (the default), and as a streamed copy (file systems without second
// names, the page's); and over a 2 GB file (sparse), where the old file must never be read
// into memory. Peak memory of the process is reported as a counter (peak_MiB).
//   build/release/bench/save_bench [--benchmark_filter=...]   (runs in a folder of its own)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "editor/mapfile.h"
#include "editor/state.h"
#include "platform/hostfs/safewrite.h"

namespace {

enum Backup { kNone, kLink, kCopy };

void SetUpMap() {
  MapHeader.MaxX = 150;
  MapHeader.MaxY = 150;
  std::strcpy(MapHeader.TileFileName, "SAMPLE.TIL");
  for (int x = 0; x < 150; x++)
    for (int y = 0; y < 150; y++) Map[x][y].TileNum[0] = uint16_t((x * 7 + y) % 150);
}

double PeakMiB() {
  rusage r;
  getrusage(RUSAGE_SELF, &r);
  return double(r.ru_maxrss) / 1024.0;
}

void SetBackup(Backup kind) { UseCopiedBackups(kind == kCopy); }

void Save(benchmark::State& state, Backup kind) {
  WriteHow how;
  how.backup = kind != kNone;
  if (!WriteMapFile("BENCH.MAP", how)) state.SkipWithError(WriteProblem());
}

// The map saved over its last save, again and again.
void SaveOverAMap(benchmark::State& state) {
  const Backup kind = Backup(state.range(0));
  SetUpMap();
  SetBackup(kind);
  Save(state, kNone);
  for (auto _ : state) Save(state, kind);
  state.counters["peak_MiB"] = PeakMiB();
  state.SetLabel(kind == kNone   ? "backups off"
                 : kind == kLink ? "NAME.BAK by link"
                                 : "NAME.BAK copied");
}
BENCHMARK(SaveOverAMap)->Arg(kNone)->Arg(kLink)->Arg(kCopy)->Unit(benchmark::kMicrosecond);

// The map saved over a 2 GB file (made anew, sparse, before each save; the backup it
// leaves removed after it).
void SaveOverA2GBFile(benchmark::State& state) {
  const Backup kind = Backup(state.range(0));
  SetUpMap();
  SetBackup(kind);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove("BENCH.BAK");
    const int fd = open("BENCH.MAP", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ftruncate(fd, off_t(2) << 30) != 0) state.SkipWithError("no 2 GB file");
    if (fd >= 0) close(fd);
    state.ResumeTiming();
    Save(state, kind);
  }
  std::filesystem::remove("BENCH.BAK");
  state.counters["peak_MiB"] = PeakMiB();
  state.SetLabel(kind == kNone   ? "backups off"
                 : kind == kLink ? "NAME.BAK by link"
                                 : "NAME.BAK copied");
}
BENCHMARK(SaveOverA2GBFile)->Arg(kNone)->Arg(kLink)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveOverA2GBFile)->Arg(kCopy)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = "/tmp/tarnek-save-bench-" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return 0;
}
