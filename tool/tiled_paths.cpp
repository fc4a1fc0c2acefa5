// The files a Tiled map names: a map from elsewhere may not make the tool read files
// outside its own folder tree unless the user allows it.
#include <filesystem>

#include "tool/hostfiles.h"
#include "tool/refusal.h"
#include "tool/tiled_read.h"

namespace fs = std::filesystem;

namespace {

bool Inside(const fs::path& root, const fs::path& path) {
  std::error_code error;
  const fs::path base = fs::weakly_canonical(root, error);
  if (error) return false;
  const fs::path target = fs::weakly_canonical(path, error);
  if (error) return false;
  const fs::path relative = target.lexically_relative(base);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::string SourcePath(const std::string& root, const std::string& from_file,
                       const std::string& source, bool allow_outside) {
  if (source.empty()) Refuse(from_file, "names a file with an empty source");
  const fs::path named(source);
  const fs::path path = named.is_absolute() ? named : fs::path(FolderOf(from_file)) / named;
  if (!allow_outside && (named.is_absolute() || !Inside(root, path)))
    Refuse(from_file, "names \"" + source +
                          "\", which lies outside the map's folder (give --allow-outside to "
                          "read it)");
  return path.string();
}
