// Fuzz target: PNG sheets into tile groups. The input is a PNG; it is taken as a sheet
// with and without margin and spacing. A refusal is fine; a group made is usable, holds
// at most 1000 tiles, and an indexed sheet's group uses only the tile colours.
#include "format/tilefile.h"
#include "tests/fuzz/fuzz_files.h"
#include "tool/refusal.h"
#include "tool/sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Picture sheet;
  try {
    sheet = ParsePng("in.png", data, size);
  } catch (const Refused&) {
    return 0;
  }
  FuzzCheck(sheet.pixels.size() == size_t(sheet.width) * sheet.height * (sheet.indexed ? 1 : 4),
            "pixels of the wrong size");
  for (const SheetOptions& options : {SheetOptions{}, SheetOptions{-1, 1, 2, false}}) {
    try {
      const TileData tiles = TilesFromSheet("in.png", sheet, options);
      FuzzCheck(tiles.tiles.size() <= 1000 && tiles.tiles.size() == tiles.header.MaxTile,
                "a group of the wrong size");
      const Bytes bytes = TileBytes(tiles);
      FuzzCheck(CheckTileFile(bytes.data(), bytes.size()) == TileProblem::None,
                "a group the editor cannot use");
      for (const TileBitmap& tile : tiles.tiles)
        for (uint8_t index : tile)
          FuzzCheck(index <= 131 || !sheet.indexed, "an indexed sheet gave a colour above 131");
    } catch (const Refused&) {
    }
  }
  return 0;
}
