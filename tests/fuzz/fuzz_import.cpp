// Fuzz target: the import of a Tiled user's map. The input is a TMX file; beside it lie
// the tilesets to-tmx writes (a group of 12 tiles among them), which it may name. A
// refusal is fine; any other exception or a crash is a fault. An imported map is one the
// editor's load takes, and its tile group holds every tile number its cells use.
#include "format/mapfile.h"
#include "format/tilefile.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_tool.h"
#include "tool/import.h"
#include "tool/refusal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) WriteTmxFolder(FuzzFolder()), ready = true;
  const std::string path = FuzzWrite("IN.tmx", data, size);
  try {
    const Imported in = ImportTiledMap(ReadTiledTmx(path, false), "IN.TIL");
    const Bytes map = MapBytes(in.map), tiles = TileBytes(in.tiles);
    FuzzCheck(CheckMapFile(map.data(), map.size()) == MapProblem::None,
              "an imported map is one the editor refuses");
    FuzzCheck(CheckTileFile(tiles.data(), tiles.size()) == TileProblem::None,
              "an imported tile group is unusable");
    for (const _MAP& cell : in.map.cells)
      FuzzCheck(cell.TileNum[0] < in.tiles.header.MaxTile &&
                    (cell.TileNum[1] == 0 || cell.TileNum[1] < in.tiles.header.MaxTile),
                "a cell uses a tile the group lacks");
  } catch (const Refused&) {
  }
  return 0;
}
