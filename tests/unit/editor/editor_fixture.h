// A fresh editor for each test: the machine reset, zeroed pages and tile buffers, all
// state back to its start, a palette whose entries 132..255 stand for STAND.PAL, and a
// new empty temporary folder as the working directory.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/screen.h"
#include "editor/state.h"
#include "platform/machine/console.h"
#include "platform/machine/host.h"

namespace editor_test {

using Bytes = std::vector<uint8_t>;

inline uint8_t PageMemory[2][640 * 480];
inline uint8_t TileMemory[TILE_COUNT][256];

inline void ResetEditorState() {
  memset(PageMemory, 0, sizeof PageMemory);
  memset(TileMemory, 0, sizeof TileMemory);
  BackPage = PageMemory[0];
  TempPage = PageMemory[1];
  for (int t = 0; t < TILE_COUNT; t++) TileImage[t] = TileMemory[t];
  memset(Map, 0, sizeof Map);
  memset(&MapHeader, 0, sizeof MapHeader);
  memset(&TileHeader, 0, sizeof TileHeader);
  memset(Palette, 0, sizeof Palette);
  for (int i = 132 * 3; i < 768; i++) Palette[i] = uint8_t(i * 7 + 3);
  WorkX = WorkY = 0;
  PPMPPM = 0;
  MouseTile[0] = MouseTile[1] = 0;
  DrawMode = WorkSurFace = LINEOK = 0;
  ExitCode = 1;
  PassPictureSpoilt();  // the pages above are new
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void PutU16(Bytes& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

// Equal byte strings; otherwise says where they first differ.
inline ::testing::AssertionResult SameBytes(const Bytes& got, const Bytes& want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) at++;
  return ::testing::AssertionFailure() << got.size() << " bytes instead of " << want.size()
                                       << ", first difference at offset " << at;
}

// Queues the keys of a file-name dialog: the name, Enter, and one more key (Escape) that
// a message box takes when one is shown.
inline void TypeName(const std::string& name) {
  for (char c : name) FeedConsoleKey(uint8_t(c));
  FeedConsoleKey('\r');
  FeedConsoleKey(27);
}

// True when the key queued after the name was taken, that is a message was shown;
// empties the key queue.
inline bool MessageShown() {
  const bool shown = !ConsoleKeyAvailable();
  while (ConsoleKeyAvailable()) ConsoleReadKey();
  return shown;
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MachineReset(MachineSettings{});
    ResetEditorState();
    old_dir_ = std::filesystem::current_path();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnek-editor-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    MachineReset(MachineSettings{});  // no backend or hooks of the test stay behind
    std::filesystem::current_path(old_dir_);
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  // Names of the entries of the working folder, sorted.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::filesystem::path dir_, old_dir_;
};

}  // namespace editor_test
