// What the editor does beyond the original, and the settings that turn it on: undo and
// redo, the window title, autosave and backups. TARNEK_CLASSIC=1 turns all of it off.
#pragma once

struct EditorAdditions {
  bool on;               // anything at all (undo, title); false with TARNEK_CLASSIC=1
  int autosave_seconds;  // TARNEK_AUTOSAVE: 0 no autosave (nor on exit and signals)
  bool backup;           // TARNEK_BACKUP: NAME.BAK on a save over an existing file
};
// Read once from the environment. In a window autosave (10 s) and backups are on; on
// virtual time only when the settings give them.
const EditorAdditions& Additions();

// The map file that Save wrote or Load read, by the name typed.
void MapSaved(const char* name);
void MapLoaded(const char* name);

// Around the main loop: after start-up, after every pass, after the loop.
void AdditionsStart();
void AdditionsAfterPass();
void AdditionsEnd();

// True while the map has changes that no save holds.
bool MapUnsaved();
