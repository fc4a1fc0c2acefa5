// Tile group and map files in the layout of the editor's records.
#include "tests/fuzz/fuzz_formats.h"

#include <algorithm>
#include <cstring>

#include "editor/state.h"

namespace {

// Builds tile group and map files in memory: each builder fills the editor's header struct, then
// Append copies its raw bytes into a vector and the tiles or cells follow. The output therefore
// has the structs' own layout and byte order. The size in the header and the number of records
// written come from separate arguments, so a file can end early.
void Append(Bytes& out, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

Bytes TileGroupFile(int announced, int stored, uint8_t seed) {
  _TILEHEADER header{};
  std::strcpy(header.CODE, "Tile Group File");
  header.MaxTile = uint16_t(announced);
  for (int i = 0; i < 132 * 3; i++) header.PaletteData[i / 3][i % 3] = uint8_t(seed + i);
  Bytes out;
  Append(out, &header, sizeof header);
  for (int t = 0; t < stored; t++) {
    for (int i = 0; i < 256; i++) out.push_back(uint8_t(seed + 7 * t + i));
  }
  return out;
}

Bytes MapFile(int max_x, int max_y, const char* tile_file, int stored, uint8_t seed) {
  _MAPHEADER header{};
  std::strcpy(header.code, "Map Editer File!!");
  for (int i = 0; i < 132 * 3; i++) header.PaletteData[i / 3][i % 3] = uint8_t(seed * 3 + i);
  header.MaxX = uint16_t(max_x);
  header.MaxY = uint16_t(max_y);
  // The header starts zeroed, so a shorter name is followed by NULs.
  std::memcpy(header.TileFileName, tile_file,
              std::min(std::strlen(tile_file), sizeof header.TileFileName));
  header.EneryMax = uint8_t(seed + 1);
  std::strcpy(header.EneryFile[0], "ENERGY.DAT");
  for (int i = 0; i < 50; i++) header.EneryDH[i] = uint8_t(seed + 2 * i);
  Bytes out;
  Append(out, &header, sizeof header);
  // With stored at -1, a 40 by 30 map gets 1200 cells; 0 gives a bare header.
  const long cells = stored < 0 ? long(max_x) * max_y : stored;
  for (long c = 0; c < cells; c++) {
    _MAP cell{};
    cell.TileNum[0] = uint16_t((c + seed) % 256);
    // Wraps at 256: cell 250 with seed 10 gives tile 4.
    cell.TileNum[1] = uint16_t((c * 3 + seed) % 1200);  // some beyond the 1000 buffers
    cell.Galsu = uint8_t(c % 5 == 0);
    cell.ExecuteEvent = uint32_t(c * 2654435761u);
    Append(out, &cell, sizeof cell);
  }
  return out;
}
