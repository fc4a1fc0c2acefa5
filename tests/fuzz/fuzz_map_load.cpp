// Fuzz target: loading a map file through the load dialog. The input is the map file;
// beside it lie tile groups of 3 tiles (T.TIL), of none (E.TIL), one shorter than its
// header announces (S.TIL) and a bare header piece (H.TIL). Each run starts from the
// same editor state, types the map's name into the dialog, checks what Load left and
// composes the screen of the loaded map.
#include <cstring>

#include "editor/files.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "lib/display.h"
#include "lib/mouse.h"
#include "lib/palette.h"
#include "platform/machine/console.h"
#include "platform/machine/host.h"
#include "tests/fuzz/fuzz_files.h"
#include "tests/fuzz/fuzz_formats.h"

namespace {

constexpr int kPageBytes = 640 * 480;
constexpr char kMapName[] = "M.MAP";

// The state every run starts from, and the view variables that Load must leave alone.
struct Snapshot {
  _MAP map[MAP_SIZE][MAP_SIZE];
  _MAPHEADER header;
  _TILEHEADER tile_header;
  uint8_t tiles[TILE_COUNT][256];
  uint8_t palette[768];
  int16_t work_x, work_y;
  uint8_t ppmppm, mouse_tile[2], draw_mode, surface, lineok;
};
Snapshot* g_start;
uint8_t* g_temp_page;

void WriteFile(const char* name, const Bytes& bytes) {
  FuzzWrite(name, bytes.data(), bytes.size());
}

void Take(Snapshot& s) {
  std::memcpy(s.map, Map, sizeof Map);
  s.header = MapHeader;
  s.tile_header = TileHeader;
  for (int t = 0; t < TILE_COUNT; t++) std::memcpy(s.tiles[t], TileImage[t], 256);
  std::memcpy(s.palette, Palette, 768);
  s.work_x = WorkX, s.work_y = WorkY, s.ppmppm = PPMPPM, s.draw_mode = DrawMode;
  s.mouse_tile[0] = MouseTile[0], s.mouse_tile[1] = MouseTile[1];
  s.surface = WorkSurFace, s.lineok = LINEOK;
}

void Restore(const Snapshot& s) {
  std::memcpy(Map, s.map, sizeof Map);
  MapHeader = s.header;
  TileHeader = s.tile_header;
  for (int t = 0; t < TILE_COUNT; t++) std::memcpy(TileImage[t], s.tiles[t], 256);
  std::memcpy(Palette, s.palette, 768);
  SetPalette(Palette);
}

// An editor that has just started on T.TIL, scrolled and drawn on, with every cell and
// every spare tile buffer holding a pattern that a stray write would disturb.
void SetUp() {
  MachineReset(MachineSettings{});
  InitVesaMode();
  FuzzCheck(InitMouse() == 1, "the machine's mouse driver did not answer");
  SetMouseCursor(Normal);
  BackPage = new uint8_t[kPageBytes]();
  TempPage = new uint8_t[kPageBytes];
  for (int i = 0; i < kPageBytes; i++) TempPage[i] = uint8_t(i * 13);
  g_temp_page = new uint8_t[kPageBytes];
  std::memcpy(g_temp_page, TempPage, kPageBytes);
  for (uint8_t*& tile : TileImage) {
    tile = new uint8_t[256];
    std::memset(tile, 0xA5, 256);
  }
  WriteFile("T.TIL", TileGroupFile(3, 3, 40));
  WriteFile("E.TIL", TileGroupFile(0, 0, 80));
  WriteFile("S.TIL", TileGroupFile(5, 2, 120));
  Bytes piece = TileGroupFile(1, 1, 160);
  piece.resize(100);
  WriteFile("H.TIL", piece);
  for (int i = 0; i < 768; i++) Palette[i] = uint8_t(255 - i);
  std::strcpy(MapHeader.TileFileName, "T.TIL");
  FuzzEnterFolder();
  const bool read = ReadTileGroupFile();
  FuzzLeaveFolder();
  FuzzCheck(read, "the set-up tile group T.TIL does not read");
  MapHeader.MaxX = 40;
  MapHeader.MaxY = 30;
  uint8_t* cells = reinterpret_cast<uint8_t*>(Map);
  for (size_t i = 0; i < sizeof Map; i++) cells[i] = uint8_t(i * 7 + (i >> 9));
  WorkX = 3, WorkY = 5, PPMPPM = 2, MouseTile[0] = 1, MouseTile[1] = 2;
  DrawMode = 3, WorkSurFace = 1, LINEOK = 1;
  g_start = new Snapshot;
  Take(*g_start);
}

void DrainKeys() {
  while (ConsoleKeyAvailable()) ConsoleReadKey();
}

void TypeName() {
  DrainKeys();
  for (const char* c = kMapName; *c; c++) FeedConsoleKey(uint8_t(*c));
  FeedConsoleKey(13);
  // Spare keys, for any message that waits for one; the rest are drained afterwards.
  for (int i = 0; i < 4; i++) FeedConsoleKey(27);
}

bool SameCell(const _MAP& a, const _MAP& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckAlwaysKept() {
  const Snapshot& s = *g_start;
  FuzzCheck(MapHeader.MaxX >= 1 && MapHeader.MaxX <= MAP_SIZE, "MaxX out of 1..150 after Load");
  FuzzCheck(MapHeader.MaxY >= 1 && MapHeader.MaxY <= MAP_SIZE, "MaxY out of 1..150 after Load");
  FuzzCheck(std::memchr(MapHeader.TileFileName, 0, sizeof MapHeader.TileFileName) != nullptr,
            "TileFileName without a NUL after Load");
  FuzzCheck(std::memcmp(Palette + 396, s.palette + 396, 768 - 396) == 0,
            "Load changed palette entries 132..255");
  FuzzCheck(std::memcmp(Palette, TileHeader.PaletteData, 396) == 0,
            "palette entries 0..131 are not the tile group's colours");
  const uint8_t* dac = DacTable();
  for (int i = 0; i < 768; i++)
    FuzzCheck(dac[i] == Palette[i] / 4, "the display does not show Palette");
  FuzzCheck(WorkX == s.work_x && WorkY == s.work_y && PPMPPM == s.ppmppm &&
                DrawMode == s.draw_mode && MouseTile[0] == s.mouse_tile[0] &&
                MouseTile[1] == s.mouse_tile[1] && WorkSurFace == s.surface && LINEOK == s.lineok,
            "Load changed the view, the tools or the layer");
  FuzzCheck(std::memcmp(TempPage, g_temp_page, kPageBytes) == 0, "Load changed TempPage");
  for (int x = 0; x < MAP_SIZE; x++) {
    for (int y = 0; y < MAP_SIZE; y++) {
      if (x < MapHeader.MaxX && y < MapHeader.MaxY) continue;
      FuzzCheck(SameCell(Map[x][y], s.map[x][y]), "Load changed a cell outside the loaded size");
    }
  }
}

// A refused load (the header is not taken) changes nothing at all.
void CheckRefusal() {
  const Snapshot& s = *g_start;
  FuzzCheck(std::memcmp(Map, s.map, sizeof Map) == 0, "a refused Load changed cells");
  FuzzCheck(std::memcmp(&TileHeader, &s.tile_header, sizeof TileHeader) == 0,
            "a refused Load changed TileHeader");
  FuzzCheck(std::memcmp(Palette, s.palette, 768) == 0, "a refused Load changed the palette");
  for (int t = 0; t < TILE_COUNT; t++) {
    FuzzCheck(std::memcmp(TileImage[t], s.tiles[t], 256) == 0, "a refused Load changed a tile");
  }
}

// A complete, well-formed file taken as it is: the cells are the file's, column by column.
void CheckCells(const uint8_t* data, size_t size) {
  const size_t cells = size_t(MapHeader.MaxX) * MapHeader.MaxY;
  if (size < sizeof(_MAPHEADER) + 9 * cells) return;
  const uint8_t* cell = data + sizeof(_MAPHEADER);
  for (int x = 0; x < MapHeader.MaxX; x++) {
    for (int y = 0; y < MapHeader.MaxY; y++, cell += 9) {
      FuzzCheck(std::memcmp(&Map[x][y], cell, 9) == 0, "a loaded cell differs from the file");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_start) SetUp();
  Restore(*g_start);
  FuzzWrite(kMapName, data, size);
  TypeName();
  FuzzEnterFolder();
  Load();
  FuzzLeaveFolder();
  DrainKeys();
  CheckAlwaysKept();
  const bool header_taken =
      size >= sizeof(_MAPHEADER) && std::memcmp(&MapHeader, data, sizeof MapHeader) == 0;
  const bool unchanged = std::memcmp(&MapHeader, &g_start->header, sizeof MapHeader) == 0;
  if (unchanged && !header_taken) CheckRefusal();
  if (header_taken) {
    CheckCells(data, size);
    // The next pass draws whatever the file brought: tile numbers up to 65535 included.
    PutMainScreen();
    PutWorkScreen();
  }
  return 0;
}
