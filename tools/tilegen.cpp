// Generates the sample tile group SAMPLE.TIL: the 438-byte header (signature, tile count,
// colours 0..131), then 256 bytes per tile stored column by column.
// Usage: tilegen <SAMPLE.TIL>
#include <cstdio>
#include <cstring>

#include "editor/state.h"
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
  FILE* f = std::fopen(argv[1], "wb");
  bool ok = f && std::fwrite(&header, sizeof header, 1, f) == 1;
  for (int t = 0; ok && t < SAMPLE_TILE_COUNT; t++) {
    Tile tile{};
    DrawSampleTile(t, tile);
    uint8_t columns[256];
    for (int c = 0; c < 16; c++)
      for (int r = 0; r < 16; r++) columns[c * 16 + r] = tile.px[r][c];
    ok = std::fwrite(columns, sizeof columns, 1, f) == 1;
  }
  if (!f || std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "tilegen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
