// Nothing lost: while the map has unsaved changes, AUTOSAVE.MAP in the working folder
// (through the safe writer) a while after the last change, and when the program ends
// with them: the exit button, the window closed, SIGTERM, SIGHUP, SIGINT. Ending with nothing
// unsaved removes the AUTOSAVE.MAP this session wrote.
#pragma once

constexpr char kAutosaveName[] = "AUTOSAVE.MAP";

// Takes the end of the program (window, signals) when on; tells of an AUTOSAVE.MAP left
// by an earlier session unless the map was loaded from it.
void AutosaveStart(bool loaded_it);
void AutosaveAfterPass();  // writes the file once the map was quiet long enough
void AutosaveSaved();      // the map was saved or loaded: nothing to keep
// A load is about to replace the map: its unsaved changes go to AUTOSAVE.MAP, which
// then stays (a clean exit does not remove it).
void AutosaveBeforeLoad();
void AutosaveAtEnd();  // the program ends: keep the unsaved work, or clean up
// Writes AUTOSAVE.MAP now, as the timed autosave does (F5 plays that file); false when it
// cannot.
bool AutosaveWrite();
