// The private folder of a fuzz target and its failure report.
#include "tests/fuzz/fuzz_files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Gives a fuzz process one temporary folder, created the first time FuzzFolder is called; writing,
// removing and entering all go through that call. It also records the working folder of that
// moment, the path FuzzLeaveFolder goes back to, so FuzzLeaveFolder needs an earlier FuzzFolder
// call. A failure to make the folder, open or write a file, or change folder aborts through
// FuzzFail.
std::string g_folder;
std::string g_start_folder;

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
}

}  // namespace

const std::string& FuzzFolder() {
  if (g_folder.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnek-fuzz-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) FuzzFail("cannot make the temporary folder");
    g_folder = pattern;
    g_start_folder = std::filesystem::current_path().string();
    std::atexit(RemoveFolder);
  }
  return g_folder;
}

std::string FuzzWrite(const char* name, const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) FuzzFail("cannot create a file in the temporary folder");
  // An empty input skips fwrite but still leaves an empty file, because fopen has already created
  // it.
  if (size > 0 && std::fwrite(data, 1, size, file) != size)
    FuzzFail("cannot write a temporary file");
  std::fclose(file);
  return path;
}

void FuzzRemove(const char* name) { std::remove((FuzzFolder() + "/" + name).c_str()); }

void FuzzEnterFolder() {
  if (chdir(FuzzFolder().c_str()) != 0) FuzzFail("cannot enter the temporary folder");
}

void FuzzLeaveFolder() {
  if (chdir(g_start_folder.c_str()) != 0) FuzzFail("cannot go back to the starting folder");
}

void FuzzFail(const char* what) {
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::fflush(stderr);
  std::abort();
}
