// Autosave: the time of the last change is taken from the undo history's change count
// after every pass; the file is written when the map has been quiet for the delay.
#include "editor/autosave.h"

#include <limits.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "editor/additions.h"
#include "editor/mapfile.h"
#include "editor/undo.h"
#include "platform/hostfs/holds.h"
#include "platform/hostfs/names.h"
#include "platform/hostfs/printable.h"
#include "platform/machine/hostlink.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kNames = 10;  // AUTOSAVE.MAP, then AUTOSAV1.MAP to AUTOSAV9.MAP

uint64_t SeenChanges;  // UndoChangeCount() at the last pass
Clock::time_point LastChange;
uint64_t WrittenChanges = ~0ull;  // UndoChangeCount() the file holds; ~0: none written
bool WroteFile;                   // this session wrote its autosave file
bool ReportedFailure;
int Number = -1;        // this session's name: 0 AUTOSAVE.MAP, n AUTOSAVn.MAP; -1 none
int Held = -1;          // the descriptor that holds this session's file
char Name[16];          // the DOS name of Number
char Folder[PATH_MAX];  // the working folder, as it was at the start (for messages)

bool On() { return Additions().on && Additions().autosave_seconds > 0; }

void NameOf(int n, char* out) {
  std::snprintf(out, 16, "%s", kAutosaveName);
  if (n > 0) out[7] = char('0' + n % 10);  // AUTOSAVn.MAP
}

// The file's host path, for messages (the folder as it was at the start).
const char* Where(const char* name) {
  static char path[PATH_MAX + 16], shown[2 * PATH_MAX];
  std::snprintf(path, sizeof path, "%s/%s", Folder, name);
  return PrintableText(path, shown, sizeof shown);
}

// The first name from number `from` on that no live session holds: taken (and its file
// held, when there is one). Run in the folder's turn. False when every name is held.
bool Claim(int from, bool* existing) {
  *existing = false;
  for (int n = from; n < kNames; n++) {
    char name[16], path[PATH_MAX];
    NameOf(n, name);
    if (!HostFileName(name, true, path, sizeof path)) continue;  // no regular file there
    if (!TakeName(path)) continue;  // another live session's, though it may show no file yet
    bool busy = false;
    const int fd = HoldFile(path, &busy);
    if (busy) continue;
    if (Held >= 0) close(Held);
    Held = fd;
    *existing = fd >= 0;
    Number = n;
    std::memcpy(Name, name, sizeof Name);
    return true;
  }
  Number = -1;
  return false;
}

// Another live session holds the name this one was to use: the next free one is taken.
void Moved(const char* from) {
  if (Number < 0) {
    std::fprintf(stderr, "tarnek: every autosave name in %s is held by another session\n",
                 Where(""));
    return;
  }
  char was[2 * PATH_MAX];
  std::snprintf(was, sizeof was, "%s", Where(from));
  std::fprintf(stderr, "tarnek: %s is another live session's; this one autosaves to %s\n", was,
               Where(Name));
}

// In the folder's turn, before a write: this session's name still free for it. A file
// of another live session under it (one started while it was free) moves this one on.
bool StillOurs() {
  char path[PATH_MAX];
  if (!HostFileName(Name, true, path, sizeof path)) return true;  // the write then fails
  if (StillThere(Held, path)) return true;
  bool busy = false;
  const int fd = HoldFile(path, &busy);
  if (!busy) {
    if (Held >= 0) close(Held);
    Held = fd;  // a file no live session holds (or none): this session's to write
    return true;
  }
  char from[16];
  std::memcpy(from, Name, sizeof from);
  bool existing = false;
  Claim(Number + 1, &existing);
  WroteFile = false;
  Moved(from);
  return Number >= 0;
}

// Why a write failed, for the message.
const char* Why() {
  struct stat st;
  if (stat(".", &st) == 0 && st.st_nlink == 0) return "the working folder was removed";
  return WriteProblem()[0] ? WriteProblem() : "cannot write";
}

// The first autosave of a session keeps a file left by an earlier one (whose work may
// not be saved anywhere else) as NAME.BAK.
bool Write() {
  const int turn = FolderTurn(".");
  bool ok = Number >= 0 && StillOurs();
  int held = -1;
  if (ok) {
    WriteHow how;
    how.backup = !WroteFile;
    how.hold = &held;
    ok = WriteMapFile(Name, how);
  }
  FolderTurnEnd(turn);
  if (!ok) {
    if (!ReportedFailure && Number >= 0)
      std::fprintf(stderr, "tarnek: cannot write %s: %s\n", Where(Name), Why());
    ReportedFailure = true;
    LastChange = Clock::now();  // tried again after another delay, not on every pass
    return false;
  }
  if (Held >= 0) close(Held);
  Held = held;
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

// Tells of the autosave files that ended sessions left (those no live session holds),
// but for the one the start map was loaded from.
void TellEarlier(bool own_existing, const char* loaded) {
  for (int n = 0; n < kNames; n++) {
    char name[16], path[PATH_MAX];
    NameOf(n, name);
    if (loaded && strcasecmp(loaded, name) == 0) continue;
    if (n == Number) {
      if (!own_existing) continue;
    } else {
      bool busy = false;
      if (!HostFileName(name, false, path, sizeof path)) continue;
      const int fd = HoldFile(path, &busy);
      if (fd < 0) continue;
      close(fd);
    }
    std::fprintf(stderr, "tarnek: %s holds changes of an earlier session (load it to see them)\n",
                 Where(name));
  }
}

// Takes this session's autosave name in the working folder; true when a file was there.
bool ClaimName() {
  if (!getcwd(Folder, sizeof Folder)) std::snprintf(Folder, sizeof Folder, "%s", ".");
  const int turn = FolderTurn(".");
  bool existing = false;
  Claim(0, &existing);
  FolderTurnEnd(turn);
  if (Number != 0) Moved(kAutosaveName);
  return existing;
}

}  // namespace

void AutosaveStart(const char* loaded) {
  if (!On()) return;
  TellEarlier(ClaimName(), loaded);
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

bool AutosaveWrite() {
  if (Number < 0) ClaimName();  // autosave off: the name is taken only now
  return Write();
}

bool AutosaveBeforeLoad() {
  if (!On() || !MapUnsaved()) return true;
  UndoSync();
  if (WrittenChanges != UndoChangeCount() && !Write()) {
    std::fprintf(stderr, "tarnek: the load is refused: the unsaved changes cannot be kept\n");
    return false;
  }
  std::fprintf(stderr, "tarnek: unsaved changes of the map before the load kept in %s\n",
               Where(Name));
  WroteFile = false;  // no longer this map's to remove; the next autosave keeps it as .BAK
  return true;
}

void AutosaveAtEnd() {
  if (!On()) return;
  if (MapUnsaved()) {
    if (WrittenChanges == UndoChangeCount() || Write())
      std::fprintf(stderr, "tarnek: unsaved changes kept in %s\n", Where(Name));
    else if (Number >= 0)
      std::fprintf(stderr, "tarnek: unsaved changes lost: cannot write %s: %s\n", Where(Name),
                   Why());
    else std::fprintf(stderr, "tarnek: unsaved changes lost: no autosave name is free\n");
    return;
  }
  char path[PATH_MAX];
  const int turn = FolderTurn(".");
  if (WroteFile && HostFileName(Name, false, path, sizeof path) && StillThere(Held, path))
    unlink(path);
  FolderTurnEnd(turn);
}
