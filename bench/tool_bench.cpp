// tarnek-tool's work on the largest inputs: render, to-tmx and from-tmx of a 150 x 150
// map with a group of 1000 tiles, and tiles-from-png of a true-colour sheet of 1000
// tiles (reading the PNG and reducing its colours).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "tests/tool_sheet.h"
#include "tool/render.h"
#include "tool/sheet.h"
#include "tool/tmx.h"

namespace {

Palette256 Stand() {
  Palette256 p{};
  for (int i = 0; i < 768; i++) p[i] = uint8_t(i);
  return p;
}

TileData Group() {
  TileData tiles;
  tiles.header.MaxTile = 1000;
  tiles.tiles.resize(1000);
  std::mt19937 random(1);
  for (auto& tile : tiles.tiles)
    for (auto& px : tile) px = uint8_t(random() % 132);
  return tiles;
}

MapData BigMap() {
  MapData map;
  map.header.MaxX = map.header.MaxY = 150;
  std::memcpy(map.header.TileFileName, "BIG.TIL", 8);
  map.cells.resize(150 * 150);
  std::mt19937 random(2);
  for (auto& cell : map.cells) {
    cell.TileNum[0] = uint16_t(random() % 1000);
    cell.TileNum[1] = uint16_t(random() % 4 ? 0 : random() % 1000);
    cell.Galsu = uint8_t(random() % 8 == 0);
    cell.ExecuteEvent = random() % 50 ? 0 : uint32_t(random());
  }
  return map;
}

std::string Folder() {
  static const std::string folder = [] {
    const auto path =
        std::filesystem::temp_directory_path() / ("tarnek-tool-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

void BM_Render150(benchmark::State& state) {
  const MapData map = BigMap();
  const TileData tiles = Group();
  RenderOptions options;
  options.layer = 2;
  for (auto _ : state)
    benchmark::DoNotOptimize(PngBytes(RenderMap("BIG.MAP", map, tiles, Stand(), options)));
}
BENCHMARK(BM_Render150)->Unit(benchmark::kMillisecond);

void BM_ToTmx150(benchmark::State& state) {
  const MapData map = BigMap();
  const TileData tiles = Group();
  for (auto _ : state) WriteTmx(Folder(), "BIG", map, tiles, "BIG", Stand());
}
BENCHMARK(BM_ToTmx150)->Unit(benchmark::kMillisecond);

void BM_FromTmx150(benchmark::State& state) {
  WriteTmx(Folder(), "BIG", BigMap(), Group(), "BIG", Stand());
  for (auto _ : state)
    benchmark::DoNotOptimize(MapBytes(ReadTmx(Folder() + "/BIG.tmx", {"", "BIG.TIL"}).map));
}
BENCHMARK(BM_FromTmx150)->Unit(benchmark::kMillisecond);

void BM_TilesFromPng1000(benchmark::State& state) {
  const Bytes png = TrueColourSheetPng(1000);
  for (auto _ : state) {
    const Picture sheet = ParsePng("sheet.png", png.data(), png.size());
    benchmark::DoNotOptimize(TilesFromSheet("sheet.png", sheet, {}));
  }
}
BENCHMARK(BM_TilesFromPng1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
