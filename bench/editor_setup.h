// The editor as both pass benchmarks measure it: display mode set, mouse and cursor, the
// real fonts when run in the data folder (else dense stand-ins), 150 flat tiles in pages
// of the benchmark's own, a 40 x 20 view of them and the menu drawn. Header-only, since
// each benchmark is one program.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "editor/screen.h"
#include "editor/state.h"
#include "lib/display.h"
#include "lib/font.h"
#include "lib/mouse.h"
#include "platform/machine/bios.h"

namespace bench {

inline uint8_t g_back[kScreenBytes], g_temp[kScreenBytes];
inline uint8_t g_tiles[TILE_COUNT][256];

inline void SetUpEditor() {
  InitVesaMode();
  // Without a mouse the cursor calls would measure nothing.
  if (InitMouse() != 1) std::abort();
  SetMouseCursor(Normal);
  if (ReadFont("HFONT.FNT", "EFONT.FNT") != 0)
    for (int i = 0; i < 256; i++)
      for (int r = 0; r < 16; r++) tov::E_FONT[i][r] = uint8_t(0x5A ^ (i + r));
  BackPage = g_back;
  TempPage = g_temp;
  for (int n = 0; n < TILE_COUNT; n++) {
    std::memset(g_tiles[n], n % 131, 256);
    TileImage[n] = g_tiles[n];
  }
  for (int x = 0; x < 40; x++)
    for (int y = 0; y < 20; y++) Map[x][y].TileNum[0] = uint16_t((x * 7 + y) % 150);
  std::strcpy(MapHeader.TileFileName, "SAMPLE.TIL");
  TileHeader.MaxTile = 150;
  SetMenu();
  MapHeader.MaxX = 40;
  MapHeader.MaxY = 30;
}

// What one pass of the main loop draws: the menu, the work area, the cursor, the copy to
// video memory.
inline void DrawPass() {
  PutMainScreen();
  PutWorkScreen();
  PutMouseGraphic(BackPage);
  Vram2Display(BackPage);
}

}  // namespace bench
