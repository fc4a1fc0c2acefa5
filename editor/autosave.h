// Nothing lost: while the map has unsaved changes, AUTOSAVE.MAP in the working folder
// (through the safe writer) a while after the last change, and when the program ends
// with them: the exit button, the window closed, SIGTERM, SIGHUP, SIGINT. Ending with nothing
// unsaved removes the autosave file this session wrote.
//
// The session holds its autosave file (platform/hostfs/holds.h). When another live session
// in the folder holds AUTOSAVE.MAP, this one takes the next free name, AUTOSAV1.MAP to
// AUTOSAV9.MAP, and says so on stderr; a file no live session holds is an earlier
// session's, told of at the start and kept as NAME.BAK by the first autosave over it.
#pragma once

constexpr char kAutosaveName[] = "AUTOSAVE.MAP";

// Takes the end of the program (window, signals) when on, and picks this session's
// autosave file; tells of one left by an earlier session unless it is `loaded` (the
// name the start map was loaded by; null for none).
void AutosaveStart(const char* loaded);
void AutosaveAfterPass();  // writes the file once the map was quiet long enough
void AutosaveSaved();      // the map was saved or loaded: nothing to keep
// A load is about to replace the map: its unsaved changes go to the autosave file, which
// then stays (a clean exit does not remove it). False when they could not be kept: the
// load must not go on.
[[nodiscard]] bool AutosaveBeforeLoad();
void AutosaveAtEnd();  // the program ends: keep the unsaved work, or clean up
// Writes this session's autosave file now, as the timed autosave does (F5 plays what it
// holds), also when autosave is off; false when the file cannot be written.
bool AutosaveWrite();
