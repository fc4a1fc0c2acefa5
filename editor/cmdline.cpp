// The command line and the places the data files are looked up in.
#include "editor/cmdline.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/additions.h"
#include "platform/hostfs/datafiles.h"
#include "platform/hostfs/printable.h"

const char* CommandName = "tarnek";

namespace {

constexpr char kUsage[] =
    "usage: tarnek [MAP] [--tiles NAME] [-C DIR]\n"
    "  MAP           start with this map file loaded (and its tile group)\n"
    "  --tiles NAME  use this tile group instead of asking for one (or instead of the map's)\n"
    "  -C DIR        work in DIR: maps, tile groups and AUTOSAVE.MAP are there\n"
    "  --help        show this and end\n"
    "With no argument the editor starts by asking for the tile group file.\n"
    "Keys in the window: Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, Alt+Enter full screen.\n";

[[noreturn]] void Usage(const char* problem, const char* word) {
  char shown[512];
  std::fprintf(stderr, "tarnek: %s%s\n%s", problem, PrintableText(word, shown, sizeof shown),
               kUsage);
  std::exit(2);
}

void Enter(const char* dir) {
  if (chdir(dir) != 0) {
    char shown[512];
    std::fprintf(stderr, "%s: cannot work in %s\n", CommandName,
                 PrintableText(dir, shown, sizeof shown));
    std::exit(2);
  }
}

}  // namespace

StartOptions ReadCommandLine(int argc, char** argv) {
  StartOptions options;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (std::strcmp(a, "--tiles") == 0 || std::strcmp(a, "-C") == 0) {
      if (i + 1 == argc) Usage("missing a name after ", a);
      (a[1] == 'C' ? options.dir : options.tiles) = argv[++i];
    } else if (a[0] == '-' && a[1] != 0) {
      Usage("unknown option ", a);
    } else if (options.map) {
      Usage("more than one map: ", a);
    } else {
      options.map = a;
    }
  }
  return options;
}

void EnterWorkingFolder(StartOptions* options) {
  if (options->dir) Enter(options->dir);
  // A map in another folder: work there, so its tile group and AUTOSAVE.MAP are beside it.
  const char* map = options->map;
  if (const char* slash = map ? std::strrchr(map, '/') : nullptr) {
    static char folder[PATH_MAX];
    std::snprintf(folder, sizeof folder, "%.*s", int(slash - map), map);
    Enter(slash == map ? "/" : folder);
    options->map = slash + 1;
  }
}

// The folder the data files come from, found once (platform/hostfs/datafiles.h): the
// working folder when it holds any of them (a set there is the set, as in the original),
// and only the working folder with every addition off.
std::string DataFile(const char* name) {
  static const std::string folder =
      Additions().on ? DataFolder(nullptr, {"STAND.PAL", "HFONT.FNT", "EFONT.FNT"}) : "";
  return folder + name;
}
