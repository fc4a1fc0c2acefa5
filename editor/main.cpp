// TARNEK10: start-up, the main loop and shut-down.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/additions.h"
#include "editor/cmdline.h"
#include "editor/control.h"
#include "editor/files.h"
#include "editor/mapfile.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/textentry.h"
#include "lib/display.h"
#include "lib/draw.h"
#include "lib/font.h"
#include "lib/mouse.h"
#include "lib/palette.h"
#include "platform/hostfs/printable.h"
#include "platform/machine/console.h"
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
  PassPictureSpoilt();
  for (uint8_t*& tile : TileImage) {
    tile = static_cast<uint8_t*>(std::calloc(256, 1));
    ok = ok && tile;
  }
  return ok;
}

// The tile group of --tiles, upper case as the prompt would have it, read and taken.
bool TakeTileGroup(const char* name) {
  char upper[sizeof MapHeader.TileFileName] = {};
  if (std::strlen(name) >= sizeof upper) return false;
  for (size_t i = 0; name[i]; i++) upper[i] = char(std::toupper(uint8_t(name[i])));
  if (TakeTileGroupFile(upper) != TileGroupFile::Taken) return false;
  std::memcpy(MapHeader.TileFileName, upper, sizeof upper);
  return true;
}

// The map of the command line, with its tile group or that of --tiles.
const char* LoadStartMap(const StartOptions& options) {
  const MapFileResult result = ReadMapFileWith(options.map, options.tiles);
  if (result == MapFileResult::Loaded) MapLoaded(options.map);
  return MapFileProblem(result);
}

int StartFileFailed(const char* name, const char* why) {
  FreeBuffers();
  DestroyVesaMode();
  DestroyMouse();
  char shown[512];
  std::fprintf(stderr, "tarnek: cannot use %s: %s\n", PrintableText(name, shown, sizeof shown),
               why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  StartOptions options = ReadCommandLine(argc, argv);  // --help ends here, before a window
  PlatformStart();  // the machine and its backend, as the environment names them
  EnterWorkingFolder(&options);
  InitVesaMode();
  if (InitMouse() == 0) {
    ConsoleWrite("\nMouse Driver Not Found!\n");
    ConsoleReadKey();
    DestroyVesaMode();
    return 1;
  }
  SetMouseCursor(Normal);
  if (!ReadPalette(DataFile("STAND.PAL").c_str(), Palette)) return StartupFailed("STAND.PAL");
  SetPalette(Palette);
  const int font = ReadFont(DataFile("HFONT.FNT").c_str(), DataFile("EFONT.FNT").c_str());
  if (font != 0) return StartupFailed(font == 1 ? "HFONT.FNT" : "EFONT.FNT");
  if (!AllocateBuffers()) {
    FreeBuffers();
    return StartupFailed("memory for the pages and tiles");
  }
  if (options.map) {
    if (const char* why = LoadStartMap(options)) return StartFileFailed(options.map, why);
  } else if (options.tiles) {
    if (!TakeTileGroup(options.tiles))
      return StartFileFailed(options.tiles, "not a usable tile group file");
  } else {
    GetTileGroupFile();  // reads the tile group too, as it checks it
  }
  SetMenu();
  if (!options.map) {
    MapHeader.MaxX = 40;
    MapHeader.MaxY = 30;
  }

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
