// Autosave: the time of the last change is taken from the undo history's change count
// after every pass; the file is written when the map has been quiet for the delay.
#include "editor/autosave.h"

#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "editor/additions.h"
#include "editor/backup.h"
#include "editor/mapfile.h"
#include "editor/undo.h"
#include "platform/machine/hostfile.h"
#include "platform/machine/hostlink.h"

namespace {

using Clock = std::chrono::steady_clock;

uint64_t SeenChanges;  // UndoChangeCount() at the last pass
Clock::time_point LastChange;
uint64_t WrittenChanges = ~0ull;  // UndoChangeCount() the file holds; ~0: none written
bool WroteFile;                   // this session wrote AUTOSAVE.MAP
bool ReportedFailure;

bool On() { return Additions().on && Additions().autosave_seconds > 0; }

// The file's host path, for messages.
void WherePath(char* path, size_t size) {
  char folder[PATH_MAX];
  if (!getcwd(folder, sizeof folder)) folder[0] = 0;
  std::snprintf(path, size, "%s/%s", folder, kAutosaveName);
}

// The first autosave of a session keeps an AUTOSAVE.MAP left by an earlier one (whose
// work may not be saved anywhere else) as AUTOSAVE.BAK.
bool Write() {
  if (!WroteFile) KeepBackup(kAutosaveName);
  if (!WriteMapFile(kAutosaveName)) {
    if (!ReportedFailure) std::fprintf(stderr, "tarnek: cannot write %s\n", kAutosaveName);
    ReportedFailure = true;
    LastChange = Clock::now();  // tried again after another delay, not on every pass
    return false;
  }
  WroteFile = true;
  WrittenChanges = UndoChangeCount();
  return true;
}

// The window closed or a signal came, maybe in the middle of a pass: what the pass has
// changed so far counts too.
void AtEnd() {
  UndoSync();
  AutosaveAtEnd();
}

}  // namespace

void AutosaveStart(bool loaded_it) {
  if (!On()) return;
  char path[PATH_MAX];
  if (!loaded_it && HostFileName(kAutosaveName, false, path, sizeof path)) {
    char where[PATH_MAX + 32];
    WherePath(where, sizeof where);
    std::fprintf(stderr, "tarnek: %s holds changes of an earlier session (load it to see them)\n",
                 where);
  }
  SeenChanges = UndoChangeCount();
  LastChange = Clock::now();
  HostSetEndHook(AtEnd);
}

void AutosaveAfterPass() {
  if (!On()) return;
  const uint64_t changes = UndoChangeCount();
  if (changes != SeenChanges) {
    SeenChanges = changes;
    LastChange = Clock::now();
  }
  if (!MapUnsaved() || changes == WrittenChanges) return;
  if (Clock::now() - LastChange >= std::chrono::seconds(Additions().autosave_seconds)) Write();
}

void AutosaveSaved() { WrittenChanges = ~0ull; }

bool AutosaveWrite() { return Write(); }

void AutosaveBeforeLoad() {
  if (!On() || !MapUnsaved()) return;
  UndoSync();
  char where[PATH_MAX + 32];
  WherePath(where, sizeof where);
  if (WrittenChanges == UndoChangeCount() || Write())
    std::fprintf(stderr, "tarnek: unsaved changes of the map before the load kept in %s\n", where);
  WroteFile = false;  // no longer this map's to remove; the next autosave keeps it as .BAK
}

void AutosaveAtEnd() {
  if (!On()) return;
  char where[PATH_MAX + 32];
  WherePath(where, sizeof where);
  if (MapUnsaved()) {
    if (WrittenChanges == UndoChangeCount() || Write())
      std::fprintf(stderr, "tarnek: unsaved changes kept in %s\n", where);
    else std::fprintf(stderr, "tarnek: unsaved changes lost: cannot write %s\n", where);
    return;
  }
  char path[PATH_MAX];
  if (WroteFile && HostFileName(kAutosaveName, false, path, sizeof path)) unlink(path);
}
