// Tile group and map files. Everything read is first staged and checked, so a file that
// is missing, cut short or outside the limits of the grid and tile buffers changes
// nothing; a save replaces the old file only once the new one is complete.
#include "editor/files.h"

#include <limits.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/additions.h"
#include "editor/autosave.h"
#include "editor/mapfile.h"
#include "editor/screen.h"
#include "editor/state.h"
#include "editor/textentry.h"
#include "format/mapfile.h"
#include "format/tilefile.h"
#include "lib/johab.h"
#include "lib/palette.h"
#include "platform/hostfs/names.h"
#include "platform/hostfs/printable.h"
#include "platform/machine/hostfile.h"

namespace {

constexpr auto kSaveFailed = "저장할 수 없습니다"_jh;
constexpr auto kNoFile = "파일이 없습니다"_jh;
constexpr auto kNotMap = "맵 파일이 아닙니다"_jh;
constexpr auto kNoTileGroup = "타일 그룹 오류"_jh;
// The dialog box is 160 pixels wide: at most 18 bytes of text.
static_assert(kSaveFailed.size() <= 18 && kNoFile.size() <= 18 && kNotMap.size() <= 18 &&
              kNoTileGroup.size() <= 18);

// Staging: the bytes of the biggest tile group and the biggest map the editor can take,
// as read from their files; nothing is taken from them before the format's checks pass.
uint8_t StagedTileFile[TILE_FILE_MAX];
uint8_t StagedMapFile[MAP_FILE_MAX];
_MAPHEADER StagedHeader;
uint8_t SaveBuffer[MAP_FILE_MAX];

// Reads the files a name may stand for (the exact name first, then those that differ only
// in case; HostOpenMatch takes only regular files) into `buffer`, each opened once, until
// `usable` accepts what was read, so that what is checked is what is used. Bytes past what
// the layouts can use are never needed.
enum class Staged { Missing, Unusable, Taken };
Staged StageFirstUsable(const char* name, uint8_t* buffer, size_t max,
                        bool (*usable)(const uint8_t*, size_t)) {
  Staged result = Staged::Missing;
  int next = 0;
  while (FILE* f = HostOpenMatch(name, &next)) {
    const size_t size = fread(buffer, 1, max, f);
    fclose(f);
    if (usable(buffer, size)) return Staged::Taken;
    result = Staged::Unusable;
  }
  return result;
}

bool TileFileUsable(const uint8_t* data, size_t size) {
  return CheckTileFile(data, size) == TileProblem::None;
}
bool MapFileUsable(const uint8_t* data, size_t size) {
  return CheckMapFile(data, size) == MapProblem::None;
}

// Reads the named tile group into the staging buffer.
TileGroupFile StageTileGroupFile(const char* name) {
  switch (StageFirstUsable(name, StagedTileFile, sizeof StagedTileFile, TileFileUsable)) {
    case Staged::Taken: return TileGroupFile::Taken;
    case Staged::Unusable: return TileGroupFile::Unusable;
    case Staged::Missing: break;
  }
  return TileGroupFile::Missing;
}

bool StageTileGroup(const char* name) { return StageTileGroupFile(name) == TileGroupFile::Taken; }

void CopyPaletteIn(const uint8_t (&colours)[132][3]) {
  memcpy(Palette, colours, sizeof colours);
  SetPalette(Palette);
}

// Makes the staged tile group the one in use: tiles stored column by column in the file
// become row-major tile bitmaps.
void CommitTileGroup() {
  ReadTileHeader(StagedTileFile, TileHeader);
  for (int t = 0; t < TileHeader.MaxTile; t++) ReadTile(StagedTileFile, t, TileImage[t]);
  CopyPaletteIn(TileHeader.PaletteData);
  PassPictureSpoilt();  // new tiles: the next pass composes anew
}

// Reads and checks the header and cells of the named map file into the staging buffers.
MapFileResult StageMap(const char* name) {
  switch (StageFirstUsable(name, StagedMapFile, sizeof StagedMapFile, MapFileUsable)) {
    case Staged::Taken: ReadMapHeader(StagedMapFile, StagedHeader); return MapFileResult::Loaded;
    case Staged::Unusable: return MapFileResult::NotMap;
    case Staged::Missing: break;
  }
  return MapFileResult::NoFile;
}

// TARNEK_OUTSIDE_NAMES=1: a map's tile group may be named by an absolute path or one
// that leaves the working folder.
bool OutsideNamesAllowed() {
  const char* v = std::getenv("TARNEK_OUTSIDE_NAMES");
  return v && std::strcmp(v, "1") == 0;
}

void CommitMap() {
  MapHeader = StagedHeader;
  CopyPaletteIn(MapHeader.PaletteData);
  CommitTileGroup();
  ReadMapCells(StagedMapFile, MapHeader, &Map[0][0], MAP_SIZE);
}

// The dialog has room for "tile group error" only: the reason goes to stderr.
void TellOutside(const char* name) {
  char shown[PATH_MAX], tiles[80], raw[sizeof StagedHeader.TileFileName + 1] = {};
  memcpy(raw, StagedHeader.TileFileName, sizeof StagedHeader.TileFileName);
  std::fprintf(stderr,
               "tarnek: %s: its tile group name %s leaves the working folder "
               "(TARNEK_OUTSIDE_NAMES=1 allows it)\n",
               PrintableText(name, shown, sizeof shown), PrintableText(raw, tiles, sizeof tiles));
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
  if (!MapTileName(MapHeader, name) || !StageTileGroup(name)) return false;
  CommitTileGroup();
  return true;
}

bool WriteMapFile(const char* name, const WriteHow& how) {
  StampMapHeader(MapHeader, Palette);
  if (MapHeader.MaxX > MAP_SIZE || MapHeader.MaxY > MAP_SIZE) return false;
  const size_t size = ::WriteMapFile(MapHeader, &Map[0][0], MAP_SIZE, SaveBuffer);
  return WriteFileReplacing(name, SaveBuffer, size, how);
}

const char* MapFileProblem(MapFileResult result) {
  switch (result) {
    case MapFileResult::Loaded: break;
    case MapFileResult::NoFile: return "no such map file";
    case MapFileResult::NotMap: return "not a map file";
    case MapFileResult::NoTileGroup: return "its tile group is missing or unusable";
    case MapFileResult::TileGroupOutside:
      return "its tile group name leaves its folder (TARNEK_OUTSIDE_NAMES=1 allows it)";
  }
  return nullptr;
}

MapFileResult ReadMapFile(const char* name) { return ReadMapFileWith(name, nullptr); }

MapFileResult ReadMapFileWith(const char* name, const char* tile_group) {
  const MapFileResult staged = StageMap(name);
  if (staged != MapFileResult::Loaded) return staged;
  char tile_name[sizeof StagedHeader.TileFileName];
  if (tile_group) {
    if (std::strlen(tile_group) >= sizeof tile_name) return MapFileResult::NoTileGroup;
    memset(StagedHeader.TileFileName, 0, sizeof StagedHeader.TileFileName);
    for (size_t i = 0; tile_group[i]; i++)
      StagedHeader.TileFileName[i] = char(std::toupper(uint8_t(tile_group[i])));
  }
  if (!MapTileName(StagedHeader, tile_name)) return MapFileResult::NotMap;
  if (!tile_group && !NameStaysInside(tile_name) && !OutsideNamesAllowed())
    return MapFileResult::TileGroupOutside;
  if (!StageTileGroup(tile_name)) return MapFileResult::NoTileGroup;
  CommitMap();
  return MapFileResult::Loaded;
}

void Save() {
  static char name[300];
  FileNameDialog(name);
  if (name[0] == 0) return;
  // The old file is kept as NAME.BAK; a save that cannot keep it does not replace it.
  WriteHow how;
  how.backup = Additions().backup;
  if (!WriteMapFile(name, how)) {
    DialogMessage(kSaveFailed);
    return;
  }
  MapSaved(name);
}

void Load() {
  static char name[300];
  FileNameDialog(name);
  if (name[0] == 0) return;
  // Unsaved changes that cannot be kept are not dropped: the load does not happen.
  if (!AutosaveBeforeLoad()) {
    DialogMessage(kSaveFailed);
    return;
  }
  switch (ReadMapFile(name)) {
    case MapFileResult::Loaded: MapLoaded(name); return;
    case MapFileResult::NoFile: DialogMessage(kNoFile); return;
    case MapFileResult::NotMap: DialogMessage(kNotMap); return;
    case MapFileResult::TileGroupOutside: TellOutside(name); [[fallthrough]];
    case MapFileResult::NoTileGroup: DialogMessage(kNoTileGroup); return;
  }
}
