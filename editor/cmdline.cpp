// The command line and the places the data files are looked up in.
#include "editor/cmdline.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/additions.h"
#include "platform/machine/hostfile.h"

#ifndef TARNEK_INSTALL_DATADIR
#define TARNEK_INSTALL_DATADIR "/usr/local/share/tarnek"
#endif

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
  std::fprintf(stderr, "tarnek: %s%s\n%s", problem, word, kUsage);
  std::exit(2);
}

void Enter(const char* dir) {
  if (chdir(dir) != 0) {
    std::fprintf(stderr, "%s: cannot work in %s\n", CommandName, dir);
    std::exit(2);
  }
}

bool IsFile(const char* path) {
  char found[PATH_MAX];
  return HostFileName(path, false, found, sizeof found);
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

// The folder the data files come from, found once: the working folder when it holds
// any of them (a set there is the set, as in the original), else data/ beside the
// binary, else the installed folder.
const std::string& DataFolder() {
  static const std::string folder = [] {
    const char* files[] = {"STAND.PAL", "HFONT.FNT", "EFONT.FNT"};
    auto has_any = [&](const std::string& prefix) {
      for (const char* f : files)
        if (IsFile((prefix + f).c_str())) return true;
      return false;
    };
    if (!Additions().on || has_any("")) return std::string();
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
      self[n] = 0;
      if (char* slash = std::strrchr(self, '/')) {
        const std::string bin(self, slash);
        // data/ beside a binary in the build tree; share/tarnek beside an installed one
        // (wherever the installed tree was moved), then where it was installed to.
        for (const std::string& folder : {bin + "/data/", bin + "/../share/tarnek/"})
          if (has_any(folder)) return folder;
      }
    }
    const std::string installed = std::string(TARNEK_INSTALL_DATADIR) + "/";
    return has_any(installed) ? installed : std::string();
  }();
  return folder;
}

std::string DataFile(const char* name) { return DataFolder() + name; }
