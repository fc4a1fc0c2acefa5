// The map model and the editor state: the cell grid, the two headers that also lead the
// map and tile group files, the tile images, the pages, the palette and the variables
// that the screen, the dispatch and the tools share.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct _MAP {
  uint16_t TileNum[2];    // tile number of layer 0 and layer 1
  uint8_t Galsu;          // attribute flag; 1 is marked on the screen
  uint32_t ExecuteEvent;  // event value, carried unchanged
};
struct _MAPHEADER {
  char code[40];                 // signature text
  uint8_t PaletteData[132][3];   // colours 0..131, red, green, blue
  uint16_t MaxX, MaxY;           // map size in cells
  char TileFileName[15];         // NUL-terminated tile group file name
  uint8_t EneryMax;              // carried only
  char EneryFile[15][50];        // carried only
  uint8_t EneryDH[50];           // carried only
};
struct _TILEHEADER {
  char CODE[40];
  uint16_t MaxTile;
  uint8_t PaletteData[132][3];
};
#pragma pack(pop)
static_assert(sizeof(_MAP) == 9);
static_assert(offsetof(_MAP, Galsu) == 4 && offsetof(_MAP, ExecuteEvent) == 5);
static_assert(sizeof(_MAPHEADER) == 1256);
static_assert(offsetof(_MAPHEADER, PaletteData) == 40 && offsetof(_MAPHEADER, MaxX) == 436 &&
              offsetof(_MAPHEADER, MaxY) == 438 && offsetof(_MAPHEADER, TileFileName) == 440 &&
              offsetof(_MAPHEADER, EneryMax) == 455 && offsetof(_MAPHEADER, EneryFile) == 456 &&
              offsetof(_MAPHEADER, EneryDH) == 1206);
static_assert(sizeof(_TILEHEADER) == 438);
static_assert(offsetof(_TILEHEADER, MaxTile) == 40 && offsetof(_TILEHEADER, PaletteData) == 42);

constexpr int MAP_SIZE = 150;     // the grid is 150 x 150 cells
constexpr int TILE_COUNT = 1000;  // tile buffers
constexpr int VIEW_COLUMNS = 40, VIEW_ROWS = 20;

extern _MAP Map[MAP_SIZE][MAP_SIZE];   // Map[x][y]: a column's 150 cells are consecutive
extern _MAPHEADER MapHeader;
extern _TILEHEADER TileHeader;
extern uint8_t* TileImage[TILE_COUNT]; // 256 bytes each, row-major
extern uint8_t* BackPage;
extern uint8_t* TempPage;
extern uint8_t Palette[768];

extern int16_t WorkX, WorkY;   // top-left cell of the view
extern uint8_t PPMPPM;         // tile page
extern uint8_t MouseTile[2];   // tile of the left and of the right button
extern uint8_t DrawMode;       // tool 0..6
extern uint8_t WorkSurFace;    // active layer
extern uint8_t LINEOK;         // 1 hides the grid
extern uint8_t ExitCode;       // the main loop runs while it is 1

extern const char* const DrawModex[7];   // tool names (Johab)
extern const uint8_t Normal[256];        // the arrow cursor image
