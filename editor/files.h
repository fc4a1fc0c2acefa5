// Tile group and map files.
#pragma once

// Reads the tile group named by MapHeader.TileFileName into TileHeader, TileImage and
// palette entries 0..131, and shows the palette. Returns false, changing nothing, when
// the file does not open or is unusable.
[[nodiscard]] bool ReadTileGroupFile();
// True when the named tile group file opens and is usable (header complete, at most
// 1000 tiles, every tile there).
[[nodiscard]] bool TileGroupUsable(const char* name);
// Reads, checks and takes the named tile group in one step, as ReadTileGroupFile does,
// so that what was checked is what is used. Of several files whose names differ only in
// case, the exact name is tried first, then the others in byte order, and the first
// usable one is taken.
enum class TileGroupFile { Taken, Missing, Unusable };
[[nodiscard]] TileGroupFile TakeTileGroupFile(const char* name);
void Save();  // asks for a name and writes the map file
void Load();  // asks for a name and reads the map file and its tile group
