// The additions around the main loop: the undo history after every pass and the host's
// undo and redo requests, the title, autosave.
#include "editor/additions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/autosave.h"
#include "editor/control.h"
#include "editor/playmap.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/undo.h"
#include "platform/machine/hostlink.h"

namespace {

uint64_t SavedState;  // UndoStateId() when the map was last saved or loaded
char MapName[16];     // as typed; empty for the new map

EditorAdditions ReadAdditions() {
  const char* classic = std::getenv("TARNEK_CLASSIC");
  if (classic && std::strcmp(classic, "1") == 0) return {false, 0, false};
  const bool window = HostRealTime();
  EditorAdditions a{true, window ? 10 : 0, window};
  if (const char* v = std::getenv("TARNEK_AUTOSAVE"); v && *v)
    a.autosave_seconds = std::max(0, std::atoi(v));
  if (const char* v = std::getenv("TARNEK_BACKUP"); v && *v) a.backup = std::strcmp(v, "1") == 0;
  return a;
}

void ShowTitle() {
  char title[64];
  std::snprintf(title, sizeof title, "%s%s - TARNEK10", MapUnsaved() ? "*" : "",
                MapName[0] ? MapName : "new map");
  HostSetTitle(title);
}

void MarkSaved() { SavedState = UndoStateId(); }

void TakeHostRequests() {
  for (HostRequest r; (r = HostTakeRequest()) != HostRequest::None;) {
    if (!Additions().on) continue;
    PassPictureSpoilt();  // the walk has the screen; undo and redo change the map
    if (r == HostRequest::Undo) Undo();
    if (r == HostRequest::Redo) Redo();
    if (r == HostRequest::Play) PlayFromEditor();
  }
}

}  // namespace

const EditorAdditions& Additions() {
  static const EditorAdditions additions = ReadAdditions();
  return additions;
}

bool MapUnsaved() { return Additions().on && UndoStateId() != SavedState; }

void MapSaved(const char* name) {
  if (!Additions().on) return;
  std::snprintf(MapName, sizeof MapName, "%s", name);
  UndoSync();  // the changes up to the save are in the history
  MarkSaved();
  AutosaveSaved();
}

void MapLoaded(const char* name) {
  if (!Additions().on) return;
  std::snprintf(MapName, sizeof MapName, "%s", name);
  UndoForget();
  MarkSaved();
  AutosaveSaved();
}

void AdditionsStart() {
  if (!Additions().on) return;
  UndoForget();
  MarkSaved();
  AutosaveStart(MapName[0] ? MapName : nullptr);
  ShowTitle();
}

void AdditionsAfterPass() {
  if (!Additions().on) return;
  UndoAfterPass(PassHeld, PassReleased);
  TakeHostRequests();
  AutosaveAfterPass();
  ShowTitle();
}

void AdditionsEnd() {
  if (!Additions().on) return;
  UndoSync();
  AutosaveAtEnd();
}
