// The file work of Save and Load without their dialog and messages.
#pragma once

// The result of reading a map file, for the message Load shows.
enum class MapFileResult { Loaded, NoFile, NotMap, NoTileGroup };
// Why a map given on the command line cannot be used, for its message (null: Loaded).
const char* MapFileProblem(MapFileResult result);

// Stamps the signature and palette into MapHeader and writes the map file under name,
// replacing an existing file only once the new one is complete. False when nothing was
// written (the old file then is as it was).
[[nodiscard]] bool WriteMapFile(const char* name);

// Reads the map file and the tile group it names. Changes nothing unless both are
// complete and within the limits of the grid and the tile buffers.
[[nodiscard]] MapFileResult ReadMapFile(const char* name);
// The same with another tile group than the one the map names (which it then names).
[[nodiscard]] MapFileResult ReadMapFileWith(const char* name, const char* tile_group);
