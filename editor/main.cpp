// TARNEK10: start-up, the main loop and shut-down.
#include <cstdio>
#include <cstdlib>

#include "editor/additions.h"
#include "editor/control.h"
#include "editor/files.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/textentry.h"
#include "lib/display.h"
#include "lib/draw.h"
#include "lib/font.h"
#include "lib/mouse.h"
#include "lib/palette.h"
#include "platform/machine/console.h"
#include "platform/machine/hostfile.h"
#include "platform/start.h"

namespace {

// A start-up file that is missing or unusable: the display goes back to text mode and the
// name is reported, since nothing could be drawn without it.
int StartupFailed(const char* what) {
  DestroyVesaMode();
  DestroyMouse();
  char shown[256];
  std::fprintf(stderr, "tarnek: cannot use %s\n", PrintableText(what, shown, sizeof shown));
  return 1;
}

void FreeBuffers() {
  for (uint8_t*& tile : TileImage) {
    std::free(tile);
    tile = nullptr;
  }
  std::free(BackPage);
  std::free(TempPage);
  BackPage = TempPage = nullptr;
}

// Pages and tile buffers, all zero: a tile buffer never read shows colour 0.
bool AllocateBuffers() {
  BackPage = static_cast<uint8_t*>(std::calloc(PAGE_SIZE, 1));
  TempPage = static_cast<uint8_t*>(std::calloc(PAGE_SIZE, 1));
  bool ok = BackPage && TempPage;
  for (uint8_t*& tile : TileImage) {
    tile = static_cast<uint8_t*>(std::calloc(256, 1));
    ok = ok && tile;
  }
  return ok;
}

}  // namespace

int main() {
  PlatformStart();   // the machine and its backend, as the environment names them
  InitVesaMode();
  if (InitMouse() == 0) {
    ConsoleWrite("\nMouse Driver Not Found!\n");
    ConsoleReadKey();
    DestroyVesaMode();
    return 1;
  }
  SetMouseCursor(Normal);
  if (!ReadPalette("STAND.PAL", Palette)) return StartupFailed("STAND.PAL");
  SetPalette(Palette);
  const int font = ReadFont("HFONT.FNT", "EFONT.FNT");
  if (font != 0) return StartupFailed(font == 1 ? "HFONT.FNT" : "EFONT.FNT");
  if (!AllocateBuffers()) {
    FreeBuffers();
    return StartupFailed("memory for the pages and tiles");
  }
  GetTileGroupFile();   // reads the tile group too, as it checks it
  SetMenu();
  MapHeader.MaxX = 40;
  MapHeader.MaxY = 30;

  AdditionsStart();
  while (ExitCode == 1) {
    Control();
    AdditionsAfterPass();
  }
  AdditionsEnd();

  FreeBuffers();
  DestroyVesaMode();
  DestroyMouse();
  return 0;
}
