// F5: the map played from the editor, and the editor back where it was.
#pragma once

// Writes the map to the autosave file (also with autosave off) and walks it with the player,
// from the cell in the middle of the view (or the nearest one that can be entered), until
// Escape; then the palette is the editor's again and the next pass draws its screen. The
// map, its undo history and the view are not touched. When every cell is a wall, a line on
// stderr says so and nothing else happens.
void PlayFromEditor();
