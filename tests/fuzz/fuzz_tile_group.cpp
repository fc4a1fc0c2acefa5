// Fuzz target: the tile group reader. The input is the tile group file. TileGroupUsable
// and ReadTileGroupFile must agree with each other and with the format (a complete header,
// at most 1000 tiles, every tile there); a refused file changes nothing, a read one gives
// the header, the transposed tiles and colours 0..131, and leaves the rest alone.
#include <cstring>

#include "editor/files.h"
#include "editor/state.h"
#include "lib/palette.h"
#include "platform/machine/host.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

// Each input is written out as a tile group file, read through the editor's own code, and judged
// by comparing a snapshot of the editor's globals taken at set-up with one taken after the read.
// Usable works out the expected answer from the raw bytes alone, so the two functions under test
// are checked against a separate opinion. The start state is put back before each input, since the
// globals outlive a run. CheckRead or CheckRefused then compares the two snapshots.
constexpr char kName[] = "T.TIL";

struct Snapshot {
  _TILEHEADER header;
  uint8_t tiles[TILE_COUNT][256];
  uint8_t palette[768];
  uint8_t dac[768];
};
// Null until SetUp has run, which is how the entry point knows to do it once.
Snapshot* g_start;
Snapshot* g_after;

void Take(Snapshot& s) {
  s.header = TileHeader;
  for (int t = 0; t < TILE_COUNT; t++) std::memcpy(s.tiles[t], TileImage[t], 256);
  std::memcpy(s.palette, Palette, 768);
  std::memcpy(s.dac, DacTable(), 768);
}

void SetUp() {
  MachineReset(MachineSettings{});
  for (int t = 0; t < TILE_COUNT; t++) {
    TileImage[t] = new uint8_t[256];
    // Tiles differ from their neighbours, so a write to the wrong tile shows; the pattern repeats
    // every 256 tiles.
    std::memset(TileImage[t], uint8_t(t), 256);
  }
  for (int i = 0; i < 768; i++) Palette[i] = uint8_t(i * 5);
  SetPalette(Palette);
  std::memset(&TileHeader, 0x5A, sizeof TileHeader);
  // ReadTileGroupFile takes no name, so the map header has to carry the same one that FuzzWrite
  // uses.
  std::strcpy(MapHeader.TileFileName, kName);
  g_start = new Snapshot;
  g_after = new Snapshot;
  Take(*g_start);
}

void Restore() {
  TileHeader = g_start->header;
  for (int t = 0; t < TILE_COUNT; t++) std::memcpy(TileImage[t], g_start->tiles[t], 256);
  std::memcpy(Palette, g_start->palette, 768);
  // Copying Palette back does not touch the display's colours; they are set again from it.
  SetPalette(Palette);
}

bool Usable(const uint8_t* data, size_t size) {
  if (size < sizeof(_TILEHEADER)) return false;
  // The length test above makes these two bytes readable. With a count of 3 the file needs 438 +
  // 768 = 1206 bytes; longer is fine.
  const unsigned tiles = data[40] | data[41] << 8;
  return tiles <= TILE_COUNT && size >= sizeof(_TILEHEADER) + 256 * size_t(tiles);
}

void CheckRead(const uint8_t* data) {
  const Snapshot& s = *g_start;
  const Snapshot& a = *g_after;
  FuzzCheck(std::memcmp(&a.header, data, sizeof a.header) == 0,
            "TileHeader is not the file's header");
  const int tiles = a.header.MaxTile;
  for (int t = 0; t < TILE_COUNT; t++) {
    const uint8_t* stored = data + sizeof(_TILEHEADER) + 256 * t;
    // Stored byte 18 is column 1, row 2, so it belongs at 2 * 16 + 1 = 33 in memory.
    for (int i = 0; i < 256 && t < tiles; i++) {
      // In the file column by column, in memory row by row.
      FuzzCheck(a.tiles[t][(i % 16) * 16 + i / 16] == stored[i],
                "a tile is not the file's, transposed");
    }
    if (t >= tiles)
      FuzzCheck(std::memcmp(a.tiles[t], s.tiles[t], 256) == 0, "a tile past MaxTile changed");
  }
  // 132 colours of 3 bytes follow the tile count at offset 40 and end the header.
  FuzzCheck(std::memcmp(a.palette, data + 42, 396) == 0, "colours 0..131 are not the file's");
  FuzzCheck(std::memcmp(a.palette + 396, s.palette + 396, 768 - 396) == 0,
            "colours 132..255 changed");
  // The display keeps 6 bits per component: 255 becomes 63.
  for (int i = 0; i < 768; i++)
    FuzzCheck(a.dac[i] == a.palette[i] / 4, "the display does not show Palette");
}

void CheckRefused() {
  const Snapshot& s = *g_start;
  const Snapshot& a = *g_after;
  FuzzCheck(std::memcmp(&a.header, &s.header, sizeof a.header) == 0,
            "a refused read changed TileHeader");
  for (int t = 0; t < TILE_COUNT; t++) {
    FuzzCheck(std::memcmp(a.tiles[t], s.tiles[t], 256) == 0, "a refused read changed a tile");
  }
  FuzzCheck(std::memcmp(a.palette, s.palette, 768) == 0, "a refused read changed the palette");
  FuzzCheck(std::memcmp(a.dac, s.dac, 768) == 0, "a refused read changed the display's colours");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_start) SetUp();
  Restore();
  FuzzWrite(kName, data, size);
  // Both calls below open the file by its bare name, so they must run inside the folder.
  FuzzEnterFolder();
  const bool usable = TileGroupUsable(kName);
  const bool read = ReadTileGroupFile();
  FuzzLeaveFolder();
  Take(*g_after);
  FuzzCheck(usable == Usable(data, size), "TileGroupUsable disagrees with the file's layout");
  FuzzCheck(read == usable, "ReadTileGroupFile and TileGroupUsable disagree");
  if (read) {
    // CheckRead indexes data by MaxTile, so it relies on the length already having been checked by
    // Usable.
    CheckRead(data);
  } else {
    CheckRefused();
  }
  return 0;
}
