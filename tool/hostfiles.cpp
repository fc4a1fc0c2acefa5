// Whole files, written safely, and the editor's rule for the names inside maps.
#include "tool/hostfiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tool/refusal.h"

namespace fs = std::filesystem;

Bytes ReadFileBytes(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) Refuse(path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Refuse(path, "not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) Refuse(path, "cannot be opened for reading");
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  FILE* out = std::fopen(temporary.c_str(), "wb");
  if (!out) Refuse(path, std::string("cannot be written: ") + std::strerror(errno));
  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::remove(temporary.c_str());
    Refuse(path, "cannot be written: " + why);
  }
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }
std::string StemOf(const std::string& path) { return fs::path(path).stem().string(); }

bool HasExtension(const std::string& path, const char* extension) {
  const std::string ext = fs::path(path).extension().string();
  return ext.size() == std::strlen(extension) &&
         strncasecmp(ext.c_str(), extension, ext.size()) == 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / name).string();
}

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// One step of a name: the exact entry of folder, else one matching ignoring case.
std::string FindEntry(const std::string& folder, const std::string& part) {
  std::error_code error;
  if (fs::exists(fs::path(folder) / part, error)) return (fs::path(folder) / part).string();
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (SameIgnoringCase(entry.path().filename().string(), part)) return entry.path().string();
  }
  return "";
}

}  // namespace

std::string FindInFolder(const std::string& folder, const std::string& dos_name) {
  std::string name = dos_name;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty()) return "";
  std::string at = name[0] == '/' ? "/" : folder;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (!part.empty()) {
      at = FindEntry(at, part);
      if (at.empty()) return "";
    }
    start = end + 1;
  }
  struct stat st;
  return stat(at.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? at : "";
}

std::string ProgramFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? "." : self.parent_path().string();
}
