// Whole files, written safely.
#include "tool/hostfiles.h"

#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/hostfs/names.h"
#include "platform/hostfs/safewrite.h"
#include "tool/refusal.h"

namespace fs = std::filesystem;

// Reads and writes whole files and takes path names apart. The two file functions hand failures to
// Refuse with the path, so callers have no status to check, while the path functions work on the
// text alone and never touch the disk.
Bytes ReadFileBytes(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) Refuse(path, std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Refuse(path, "not a regular file");
  FILE* in = OpenRegularFile(path.c_str(), "rb");  // what opened is checked again
  if (!in) Refuse(path, "cannot be opened for reading as a regular file");
  Bytes bytes;
  uint8_t chunk[65536];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
    bytes.insert(bytes.end(), chunk, chunk + n);
  // fread returns 0 both at the end and on an error, so ferror tells them apart, and it must be
  // asked before fclose ends the stream.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) Refuse(path, "cannot be read");
  return bytes;
}

void WriteFileBytes(const std::string& path, const Bytes& bytes) {
  if (!WriteHostFile(path.c_str(), bytes.data(), bytes.size()))
    Refuse(path, std::string("cannot be written: ") + WriteProblem());
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? "." : parent.string();
}

std::string FileNameOf(const std::string& path) { return fs::path(path).filename().string(); }
std::string StemOf(const std::string& path) { return fs::path(path).stem().string(); }

bool HasExtension(const std::string& path, const char* extension) {
  const std::string ext = fs::path(path).extension().string();
  // The sizes must match first, or ".ti" would pass for ".til" when only its 3 characters are
  // compared.
  return ext.size() == std::strlen(extension) &&
         strncasecmp(ext.c_str(), extension, ext.size()) == 0;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // An absolute name replaces the folder instead of being added to it.
  return (fs::path(folder) / name).string();
}
