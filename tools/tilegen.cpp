// Generates the sample tile group SAMPLE.TIL: the 438-byte header (signature, tile count,
// colours 0..131), then 256 bytes per tile stored column by column.
// Usage: tilegen <SAMPLE.TIL>
#include <cstdio>
#include <cstring>
#include <vector>

#include "format/tilefile.h"
#include "tools/sample_tiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tilegen <SAMPLE.TIL>\n");
    return 2;
  }
  static _TILEHEADER header;
  std::strcpy(header.CODE, "Tile Group File!!");
  header.MaxTile = SAMPLE_TILE_COUNT;
  SampleTilePalette(header.PaletteData);
  std::vector<uint8_t> file(TileFileBytes(header));
  WriteTileHeader(header, file.data());
  for (int t = 0; t < SAMPLE_TILE_COUNT; t++) {
    Tile tile{};
    DrawSampleTile(t, tile);
    WriteTile(&tile.px[0][0], t, file.data());
  }
  FILE* f = std::fopen(argv[1], "wb");
  const bool ok = f && std::fwrite(file.data(), file.size(), 1, f) == 1;
  if (!f || std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "tilegen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
