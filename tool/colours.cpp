// Finding STAND.PAL and joining it with a tile group's colours.
#include "tool/colours.h"

#include <cstring>

#include "tool/refusal.h"

Palette256 StandPalette(const std::string& input_path) {
  std::string path = FindInFolder(FolderOf(input_path), "STAND.PAL");
  if (path.empty()) path = FindInFolder(JoinPath(ProgramFolder(), "data"), "STAND.PAL");
  if (path.empty()) path = FindInFolder(JoinPath(ProgramFolder(), "../share/tarnek"), "STAND.PAL");
  if (path.empty())
    Refuse(input_path, "no STAND.PAL beside it, in data/ beside tarnek-tool or installed");
  const Bytes bytes = ReadFileBytes(path);
  if (bytes.size() < 768) Refuse(path, "shorter than the 768 bytes of a palette");
  Palette256 palette;
  std::memcpy(palette.data(), bytes.data(), palette.size());
  return palette;
}

Palette256 PicturePalette(const uint8_t* colours, const Palette256& stand) {
  Palette256 palette = stand;
  std::memcpy(palette.data(), colours, 132 * 3);
  return palette;
}
