// tarnek-tool's work on the largest inputs: render, to-tmx and from-tmx of a 150 x 150
// map with a group of 1000 tiles, tiles-from-png of a true-colour sheet of 1000 tiles
// (reading the PNG and reducing its colours), and the import of a Tiled user's 150 x 150
// map of three layers (bench/run-import-bench sets it beside Tiled's own export of it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "tests/tiled_maker.h"
#include "tests/tool_sheet.h"
#include "tool/import.h"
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

// $TARNEK_BENCH_FOLDER, else a folder of our own.
std::string Folder() {
  static const std::string folder = [] {
    const char* given = std::getenv("TARNEK_BENCH_FOLDER");
    const auto path = given ? std::filesystem::path(given)
                            : std::filesystem::temp_directory_path() /
                                  ("tarnek-tool-bench-" + std::to_string(getpid()));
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

// A Tiled map of 150 x 150 tiles of 16 pixels, three layers from a sheet of 64 tiles:
// 32 of them, flipped and turned, on the ground, and half-empty layers of 12 and 6 tiles
// with holes above; zlib. FOLDER/TILED150.tmx.
std::string TiledMap150() {
  const maker::Art art{16, 16, 8, 8, 0, 0, true};
  maker::WriteSheet(Folder() + "/tiled150.png", art);
  std::string tmx = maker::MapOpen(150, 150, 16) + "<tileset firstgid=\"1\" " +
                    maker::SheetTileset(art, "t", "tiled150.png").substr(9) + "\n";
  const int cells = 150 * 150;
  tmx += maker::Layer(1, "ground", 150, 150, maker::Gids(cells, 1, 32, 0, true, 1), "zlib");
  tmx += maker::Layer(2, "middle", 150, 150, maker::Gids(cells, 33, 12, 2, false, 2), "zlib");
  tmx += maker::Layer(3, "top", 150, 150, maker::Gids(cells, 49, 6, 2, false, 3), "zlib");
  const std::string path = Folder() + "/TILED150.tmx";
  const std::string text = tmx + "</map>\n";
  WriteFileBytes(path, Bytes(text.begin(), text.end()));
  return path;
}

// Reading, drawing, cutting, colours, numbering and the two files' bytes.
void BM_Import150(benchmark::State& state) {
  const std::string path = TiledMap150();
  size_t tiles = 0;
  for (auto _ : state) {
    const Imported imported = ImportTiledMap(ReadTiledTmx(path, false), "TILED150.TIL");
    benchmark::DoNotOptimize(MapBytes(imported.map));
    benchmark::DoNotOptimize(TileBytes(imported.tiles));
    tiles = imported.tiles.tiles.size();
  }
  state.counters["tiles"] = double(tiles);
}
BENCHMARK(BM_Import150)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
