// Undo and redo of map changes. After every pass of the main loop the map is compared
// with a copy of it; what differs joins the step of the press under way. One step is
// what one press of a button changed: a stroke, a dragged figure, a size change with the
// cells it cleared. Memory is bounded; the oldest steps go first.
#pragma once
#include <cstddef>
#include <cstdint>

// A new history: the map as it is now is the copy compared against (start-up, a load).
void UndoForget();
// After a pass: records what the pass changed. `held` says a button was seen down in
// the pass, `released` that an action of the pass waited for its release; the step of
// the press ends with a pass that saw no button, or one whose press ended in it. A pass
// without a button changes nothing and costs nothing.
void UndoAfterPass(bool held, bool released);
// Records what changed since the last pass and ends the step under way (before a save,
// an undo or redo, the end of the program).
void UndoSync();
// Undo or redo one step; false when there is none. When no changed cell is in view
// afterwards, the view scrolls (within its usual limits) to the first one.
bool Undo();
bool Redo();

// The state of the map as a number: equal numbers, equal maps (within the history).
uint64_t UndoStateId();
// Moves with every change, undo and redo.
uint64_t UndoChangeCount();
// Bytes the history holds, and its steps (undoable plus redoable).
size_t UndoMemory();
int UndoSteps();
