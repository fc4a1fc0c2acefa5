// tarnek-play: a map walked as a game shows it. The map, its tile group, the data files,
// -C and the messages for files it cannot use are the editor's own.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/cmdline.h"
#include "editor/mapfile.h"
#include "editor/state.h"
#include "lib/display.h"
#include "lib/font.h"
#include "lib/mouse.h"
#include "lib/palette.h"
#include "platform/hostfs/printable.h"
#include "platform/machine/hostlink.h"
#include "platform/start.h"
#include "play/play.h"

namespace {

constexpr char kUsage[] =
    "usage: tarnek-play MAP [--tiles NAME] [--at X,Y] [-C DIR]\n"
    "  MAP           the map file to walk (with its tile group)\n"
    "  --tiles NAME  use this tile group instead of the one the map names\n"
    "  --at X,Y      start on cell X,Y (default: the first cell that can be entered)\n"
    "  -C DIR        work in DIR: maps, tile groups and PLAYER.CUR are there\n"
    "  --help        show this and end\n"
    "Keys: the arrows (or the keypad's) walk, N day or night, Escape ends.\n"
    "Cells whose attribute is 1 are walls; a cell with an event shows EVENT n.\n"
    "With no MAP, TARNEK_PLAY names it (the page's ?play=MAP).\n";

// x and y count as a chosen start only while `at` is true; otherwise main has PlayFirstStart fill
// in the cell.
struct PlayOptions {
  StartOptions start;
  bool at = false;
  int x = 0, y = 0;
};

// Ends with status 2, which tells a wrong command line from the status 1 of a file or cell that
// cannot be used.
[[noreturn]] void Usage(const char* problem, const char* word) {
  std::fprintf(stderr, "tarnek-play: %s%s\n%s", problem, word, kUsage);
  std::exit(2);
}

void ReadAt(const char* text, PlayOptions* options) {
  char end = 0;
  // The trailing %c catches leftovers: "3,4" converts two items and passes, "3,4x" converts three
  // and "3" only one, so both are refused. Whether the cell lies on the map is left to main, once
  // the map is read.
  if (std::sscanf(text, "%d,%d%c", &options->x, &options->y, &end) != 2)
    Usage("--at wants X,Y (two cell numbers), not ", text);
  options->at = true;
}

PlayOptions ReadPlayCommandLine(int argc, char** argv) {
  PlayOptions options;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    const bool with_value =
        std::strcmp(a, "--tiles") == 0 || std::strcmp(a, "-C") == 0 || std::strcmp(a, "--at") == 0;
    // Checked before any branch steps to the next argument, since argv[argc] is a null pointer.
    // The value itself is taken as it is, even when it begins with a dash.
    if (with_value && i + 1 == argc) Usage("missing a value after ", a);
    if (std::strcmp(a, "--tiles") == 0) {
      options.start.tiles = argv[++i];
    } else if (std::strcmp(a, "-C") == 0) {
      options.start.dir = argv[++i];
    } else if (std::strcmp(a, "--at") == 0) {
      ReadAt(argv[++i], &options);
    } else if (a[0] == '-' && a[1] != 0) {
      // A lone "-" does not come here; it is taken as the map's name.
      Usage("unknown option ", a);
    } else if (options.start.map) {
      Usage("more than one map: ", a);
    } else {
      options.start.map = a;
    }
  }
  // The page starts its program without a command line: ?play=MAP gives TARNEK_PLAY.
  const char* page_map = std::getenv("TARNEK_PLAY");
  // A map on the command line wins over the variable, and an empty variable counts as none.
  if (!options.start.map && page_map && *page_map) options.start.map = page_map;
  if (!options.start.map) Usage("no map given", "");
  return options;
}

// With `why` null the message ends after the name, without a colon. The result is main's exit
// status.
int Failed(const char* name, const char* why) {
  char shown[256];
  std::fprintf(stderr, "tarnek-play: cannot use %s%s%s\n", PrintableText(name, shown, sizeof shown),
               why ? ": " : "", why ? why : "");
  return 1;
}

uint8_t TileStore[TILE_COUNT][TILE_BYTES];
uint8_t WalkerImage[256];

}  // namespace

int main(int argc, char** argv) {
  CommandName = "tarnek-play";
  PlayOptions options = ReadPlayCommandLine(argc, argv);  // --help ends here, before a window
  PlatformStart();
  EnterWorkingFolder(&options.start);
  // Taken from the options only after EnterWorkingFolder, which gets them by pointer and may
  // change them.
  const char* map = options.start.map;
  // Everything is read before the mode is set, so a file that cannot be used is told
  // on a screen left as it was.
  if (!ReadPalette(DataFile("STAND.PAL").c_str(), Palette)) return Failed("STAND.PAL", nullptr);
  // 0 means both fonts were read, 1 that the first failed; any other value is reported as the
  // second.
  const int font = ReadFont(DataFile("HFONT.FNT").c_str(), DataFile("EFONT.FNT").c_str());
  if (font != 0) return Failed(font == 1 ? "HFONT.FNT" : "EFONT.FNT", nullptr);
  // TileImage holds only pointers, so each gets its storage here, before the map and its tile
  // group are read.
  for (int t = 0; t < TILE_COUNT; t++) TileImage[t] = TileStore[t];
  if (const char* why = MapFileProblem(ReadMapFileWith(map, options.start.tiles)))
    return Failed(map, why);
  // A missing or unusable PLAYER.CUR is no error: the built-in figure then fills all 256 bytes.
  if (!ReadMouseCursor("PLAYER.CUR", WalkerImage))
    std::memcpy(WalkerImage, PLAY_WALKER, sizeof WalkerImage);

  // Built only now, because the sizes come from the headers of the map and tile group just read.
  const PlayWorld world{Map,     MapHeader.MaxX, MapHeader.MaxY, TileImage, TileHeader.MaxTile,
                        Palette, WalkerImage};
  int x = options.x, y = options.y;
  // A start given with --at is refused if it cannot be entered, not moved to a cell nearby.
  if (options.at && !PlayEnterable(world, x, y)) {
    std::fprintf(stderr, "tarnek-play: cell %d,%d of %s is a wall or outside the map\n", x, y, map);
    return 1;
  }
  if (!options.at && !PlayFirstStart(world, &x, &y)) return Failed(map, "every cell is a wall");

  char shown[256], title[300];
  // A name of up to 255 characters and the 14 of the suffix fit in the 300 bytes.
  std::snprintf(title, sizeof title, "%s - tarnek-play", PrintableText(map, shown, sizeof shown));
  HostSetTitle(title);
  // Every failure above returns before this call, so the mode is set only when Play will run and
  // DestroyVesaMode will follow.
  InitVesaMode();
  Play(world, x, y);
  DestroyVesaMode();
  return 0;
}
