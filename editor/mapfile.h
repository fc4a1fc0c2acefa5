// The file work of Save and Load without their dialog and messages.
#pragma once
#include "platform/hostfs/safewrite.h"

// The result of reading a map file, for the message Load shows.
// TileGroupOutside: the tile group name is absolute or leaves the working folder.
enum class MapFileResult { Loaded, NoFile, NotMap, NoTileGroup, TileGroupOutside };
// Why a map given on the command line cannot be used, for its message (null: Loaded).
const char* MapFileProblem(MapFileResult result);

// Stamps the signature and palette into MapHeader and writes the map file under name,
// replacing an existing file only once the new one is complete. False when nothing was
// written (the old file then is as it was). `how` as the safe writer takes it (NAME.BAK
// first, the new file held).
[[nodiscard]] bool WriteMapFile(const char* name, const WriteHow& how = {});

// Reads the map file and the tile group it names. Changes nothing unless both are
// complete and within the limits of the grid and the tile buffers.
[[nodiscard]] MapFileResult ReadMapFile(const char* name);
// The same with another tile group than the one the map names (which it then names, in
// upper case as the prompt would have it). A name in the header that is absolute or
// leaves the working folder is refused unless TARNEK_OUTSIDE_NAMES=1 allows it.
[[nodiscard]] MapFileResult ReadMapFileWith(const char* name, const char* tile_group);
