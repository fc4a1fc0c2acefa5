// The map model and the editor state: the cell grid, the two headers that also lead the
// map and tile group files, the tile images, the pages, the palette and the variables
// that the screen, the dispatch and the tools share.
#pragma once
#include <cstddef>
#include <cstdint>

#include "format/records.h"

constexpr int VIEW_COLUMNS = 40, VIEW_ROWS = 20;

extern _MAP Map[MAP_SIZE][MAP_SIZE];  // Map[x][y]: a column's 150 cells are consecutive
extern _MAPHEADER MapHeader;
extern _TILEHEADER TileHeader;
extern uint8_t* TileImage[TILE_COUNT];  // 256 bytes each, row-major
extern uint8_t* BackPage;
extern uint8_t* TempPage;
extern uint8_t Palette[768];

extern int16_t WorkX, WorkY;  // top-left cell of the view
extern uint8_t PPMPPM;        // tile page
extern uint8_t MouseTile[2];  // tile of the left and of the right button
extern uint8_t DrawMode;      // tool 0..6
extern uint8_t WorkSurFace;   // active layer
extern uint8_t LINEOK;        // 1 hides the grid
extern uint8_t ExitCode;      // the main loop runs while it is 1

extern const char* const DrawModex[7];  // tool names (Johab)
extern const uint8_t Normal[256];       // the arrow cursor image
