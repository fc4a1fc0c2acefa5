// Tile group and map files. Everything read is first staged and checked, so a file that
// is missing, cut short or outside the limits of the grid and tile buffers changes
// nothing; a save replaces the old file only once the new one is complete.
#include "editor/files.h"

#include <cstdio>
#include <cstring>

#include "editor/mapfile.h"
#include "editor/safewrite.h"
#include "editor/state.h"
#include "editor/textentry.h"
#include "lib/johab.h"
#include "lib/palette.h"
#include "platform/machine/hostfile.h"

namespace {

constexpr auto kSaveFailed = "저장할 수 없습니다"_jh;
constexpr auto kNoFile = "파일이 없습니다"_jh;
constexpr auto kNotMap = "맵 파일이 아닙니다"_jh;
constexpr auto kNoTileGroup = "타일 그룹 오류"_jh;
// The dialog box is 160 pixels wide: at most 18 bytes of text.
static_assert(kSaveFailed.size() <= 18 && kNoFile.size() <= 18 && kNotMap.size() <= 18 &&
              kNoTileGroup.size() <= 18);

constexpr char kSignature[] = "Map Editer File!!";
static_assert(sizeof kSignature == 18);

constexpr int kTileBytes = 256;
constexpr size_t kCellCount = size_t(MAP_SIZE) * MAP_SIZE;
constexpr size_t kMapFileMax = sizeof(_MAPHEADER) + sizeof(_MAP) * kCellCount;
static_assert(kMapFileMax == 1256 + 9 * 150 * 150);

// Staging: the biggest tile group and the biggest map, as read from their files.
_TILEHEADER StagedTileHeader;
uint8_t StagedTiles[TILE_COUNT][kTileBytes];
_MAPHEADER StagedHeader;
_MAP StagedCells[kCellCount];
uint8_t SaveBuffer[kMapFileMax];

bool ReadExactly(FILE* f, void* out, size_t size) { return fread(out, 1, size, f) == size; }

// Reads a tile group from its stream into the staging buffers. False when it is cut
// short or announces more tiles than there are buffers.
bool StageTileGroupFrom(FILE* f) {
  bool ok = ReadExactly(f, &StagedTileHeader, sizeof StagedTileHeader) &&
            StagedTileHeader.MaxTile <= TILE_COUNT;
  for (int t = 0; ok && t < StagedTileHeader.MaxTile; t++) ok = ReadExactly(f, StagedTiles[t], kTileBytes);
  return ok;
}

// Reads the named tile group into the staging buffers, opening it once: of several files
// whose names differ only in case, the exact name first, then the first usable one.
TileGroupFile StageTileGroupFile(const char* name) {
  TileGroupFile result = TileGroupFile::Missing;
  int next = 0;
  while (FILE* f = HostOpenMatch(name, &next)) {
    const bool ok = StageTileGroupFrom(f);
    fclose(f);
    if (ok) return TileGroupFile::Taken;
    result = TileGroupFile::Unusable;
  }
  return result;
}

bool StageTileGroup(const char* name) { return StageTileGroupFile(name) == TileGroupFile::Taken; }

void CopyPaletteIn(const uint8_t (&colours)[132][3]) {
  memcpy(Palette, colours, sizeof colours);
  SetPalette(Palette);
}

// Makes the staged tile group the one in use: tiles stored column by column in the file
// become row-major tile bitmaps.
void CommitTileGroup() {
  TileHeader = StagedTileHeader;
  for (int t = 0; t < TileHeader.MaxTile; t++)
    for (int c = 0; c < 16; c++)
      for (int r = 0; r < 16; r++) TileImage[t][r * 16 + c] = StagedTiles[t][c * 16 + r];
  CopyPaletteIn(TileHeader.PaletteData);
}

// The tile group name of a header, NUL-terminated; false when its 15 bytes hold no NUL.
bool TileNameOf(const _MAPHEADER& header, char (&name)[sizeof header.TileFileName]) {
  if (!memchr(header.TileFileName, 0, sizeof header.TileFileName)) return false;
  memcpy(name, header.TileFileName, sizeof name);
  return true;
}

// Reads and checks the header and cells of a map file from its stream.
bool StageMapFrom(FILE* f) {
  bool ok = ReadExactly(f, &StagedHeader, sizeof StagedHeader) && StagedHeader.MaxX >= 1 &&
            StagedHeader.MaxX <= MAP_SIZE && StagedHeader.MaxY >= 1 && StagedHeader.MaxY <= MAP_SIZE;
  return ok && ReadExactly(f, StagedCells, sizeof(_MAP) * StagedHeader.MaxX * StagedHeader.MaxY);
}

// Reads the named map file into the staging buffers; names that differ only in case are
// tried as for tile groups.
MapFileResult StageMap(const char* name) {
  MapFileResult result = MapFileResult::NoFile;
  int next = 0;
  while (FILE* f = HostOpenMatch(name, &next)) {
    const bool ok = StageMapFrom(f);
    fclose(f);
    if (ok) return MapFileResult::Loaded;
    result = MapFileResult::NotMap;
  }
  return result;
}

void CommitMap() {
  MapHeader = StagedHeader;
  CopyPaletteIn(MapHeader.PaletteData);
  CommitTileGroup();
  const _MAP* cell = StagedCells;
  for (int x = 0; x < MapHeader.MaxX; x++)
    for (int y = 0; y < MapHeader.MaxY; y++) Map[x][y] = *cell++;
}

}  // namespace

bool TileGroupUsable(const char* name) { return StageTileGroup(name); }

TileGroupFile TakeTileGroupFile(const char* name) {
  const TileGroupFile found = StageTileGroupFile(name);
  if (found == TileGroupFile::Taken) CommitTileGroup();
  return found;
}

bool ReadTileGroupFile() {
  char name[sizeof MapHeader.TileFileName];
  if (!TileNameOf(MapHeader, name) || !StageTileGroup(name)) return false;
  CommitTileGroup();
  return true;
}

bool WriteMapFile(const char* name) {
  memcpy(MapHeader.code, kSignature, sizeof kSignature);
  memcpy(MapHeader.PaletteData, Palette, sizeof MapHeader.PaletteData);
  if (MapHeader.MaxX > MAP_SIZE || MapHeader.MaxY > MAP_SIZE) return false;
  uint8_t* out = SaveBuffer;
  memcpy(out, &MapHeader, sizeof MapHeader);
  out += sizeof MapHeader;
  for (int x = 0; x < MapHeader.MaxX; x++)
    for (int y = 0; y < MapHeader.MaxY; y++, out += sizeof(_MAP)) memcpy(out, &Map[x][y], sizeof(_MAP));
  return WriteFileReplacing(name, SaveBuffer, size_t(out - SaveBuffer));
}

MapFileResult ReadMapFile(const char* name) {
  const MapFileResult staged = StageMap(name);
  if (staged != MapFileResult::Loaded) return staged;
  char tile_name[sizeof StagedHeader.TileFileName];
  if (!TileNameOf(StagedHeader, tile_name)) return MapFileResult::NotMap;
  if (!StageTileGroup(tile_name)) return MapFileResult::NoTileGroup;
  CommitMap();
  return MapFileResult::Loaded;
}

void Save() {
  static char name[300];
  FileNameDialog(name);
  if (name[0] == 0) return;
  if (!WriteMapFile(name)) DialogMessage(kSaveFailed);
}

void Load() {
  static char name[300];
  FileNameDialog(name);
  if (name[0] == 0) return;
  switch (ReadMapFile(name)) {
    case MapFileResult::Loaded: return;
    case MapFileResult::NoFile: DialogMessage(kNoFile); return;
    case MapFileResult::NotMap: DialogMessage(kNotMap); return;
    case MapFileResult::NoTileGroup: DialogMessage(kNoTileGroup); return;
  }
}
