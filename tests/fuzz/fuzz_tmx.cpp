// Fuzz target: the TMX importer. The input is a TMX file; beside it lie the tilesets
// to-tmx writes (the attribute tileset and a group of 12 tiles). A refusal is fine; any
// other exception or a crash is a fault. A map read back is one the editor's load takes,
// and writing and reading it again gives the same bytes.
#include "format/mapfile.h"
#include "format/tilefile.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_tool.h"
#include "tool/refusal.h"
#include "tool/tmx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) WriteTmxFolder(FuzzFolder()), ready = true;
  const std::string path = FuzzWrite("IN.tmx", data, size);
  try {
    const TmxImport in = ReadTmx(path, {"", "OUT.TIL"});
    const Bytes map = MapBytes(in.map);
    FuzzCheck(CheckMapFile(map.data(), map.size()) == MapProblem::None,
              "an imported map is one the editor refuses");
    FuzzCheck(MapBytes(ParseMap("again", map)) == map,
              "an imported map does not read back as written");
    if (in.has_tiles) {
      const Bytes tiles = TileBytes(in.tiles);
      FuzzCheck(CheckTileFile(tiles.data(), tiles.size()) == TileProblem::None,
                "an imported tile group is unusable");
      FuzzCheck(in.tiles.tiles.size() == in.tiles.header.MaxTile,
                "MaxTile is not the number of tiles");
    }
  } catch (const Refused&) {
  }
  return 0;
}
