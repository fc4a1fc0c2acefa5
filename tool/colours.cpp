// Finding STAND.PAL and joining it with a tile group's colours.
#include "tool/colours.h"

#include <limits.h>

#include <cstring>

#include "platform/hostfs/datafiles.h"
#include "platform/hostfs/names.h"
#include "tool/refusal.h"

Palette256 StandPalette(const std::string& input_path) {
  // Where the editor finds its data files, with the input's folder for the working one.
  const std::string folder = DataFolder(FolderOf(input_path).c_str(), {"STAND.PAL"});
  char path[PATH_MAX];
  if (!HostMatchIn(folder.empty() ? nullptr : folder.c_str(), "STAND.PAL", 0, path, sizeof path))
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
