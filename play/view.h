// The screen of the walk: the cells in view with both layers, and the walker over them.
#pragma once
#include <cstdint>

#include "play/play.h"

// Where the view's top left lies in map pixels on one axis: the walker (at map pixel
// `walker`) kept in the middle, the view stopped at the map's edges, and a map smaller
// than the screen centred (a negative position).
int ViewOrigin(int walker, int map_cells, int screen_pixels);
// Draws the map as seen from map pixel (left, top): colour 0 outside the map, layer 0,
// then layer 1 with colour 0 transparent and its tile 0 as nothing.
void DrawMapView(const PlayWorld& world, int left, int top, uint8_t* page);
// Draws a 16x16 image of the cursor format at screen pixel (x, y); 255 is transparent.
void DrawWalker(const uint8_t* image, int x, int y, uint8_t* page);
