// Host file names for typed DOS names.
#include "platform/machine/hostfile.h"
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include "platform/hostfs/names.h"
#include "platform/hostfs/printable.h"

namespace {

namespace fs = std::filesystem;

// Builds a small tree of files, folders, a FIFO and a link for each test and removes it
// afterwards. The process id in its name keeps test processes running at the same time out of each
// other's tree.
class HostFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::path(TARNEK_TEST_OUTPUT) / ("hostfile-" + std::to_string(getpid()));
    // A tree left by an earlier process with the same id would make mkfifo and the symlink call
    // fail on names that exist.
    fs::remove_all(root_);
    fs::create_directories(root_ / "Maps" / "Old");
    Write(root_ / "Maps" / "Town.map", "town");
    Write(root_ / "STAND.PAL", "pal");
    fs::create_directory(root_ / "folder.map");
    ASSERT_EQ(mkfifo((root_ / "pipe.map").c_str(), 0600), 0);
    fs::create_symlink(root_ / "STAND.PAL", root_ / "link.pal");
  }
  void TearDown() override { fs::remove_all(root_); }
  static void Write(const fs::path& path, const char* text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fputs(text, f);
    std::fclose(f);
  }
  std::string Dos(const std::string& relative) const {
    std::string name = root_.string() + "\\" + relative;
    // The slashes of the root turn into backslashes too, so the whole path is in DOS form and
    // HostFileName has to translate all of it, not just the relative part.
    for (char& c : name) c = c == '/' ? '\\' : c;
    return name;
  }
  std::string Found(const std::string& relative, bool writing) const {
    char path[4096];
    // The buffer is read only on success; a refusal shows as an empty string.
    return HostFileName(Dos(relative).c_str(), writing, path, sizeof path) ? path : "";
  }
  fs::path root_;
};

TEST_F(HostFileTest, ReadingFindsNamesIgnoringCaseWithBackslashes) {
  EXPECT_EQ(Found("MAPS\\TOWN.MAP", false), (root_ / "Maps" / "Town.map").string());
  EXPECT_EQ(Found("stand.pal", false), (root_ / "STAND.PAL").string());
  // A link to a regular file is accepted, and the result is the link's own name, not its target's.
  EXPECT_EQ(Found("LINK.PAL", false), (root_ / "link.pal").string());
  EXPECT_EQ(Found("MAPS\\NONE.MAP", false), "");
  EXPECT_EQ(Found("NOFOLDER\\TOWN.MAP", false), "");
  FILE* f = HostOpen(Dos("maps\\town.MAP").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char text[8] = {};
  EXPECT_EQ(std::fread(text, 1, 7, f), 4u);
  EXPECT_STREQ(text, "town");
  std::fclose(f);
}

TEST_F(HostFileTest, OnlyRegularFilesOpen) {
  for (const char* name : {"FOLDER.MAP", "PIPE.MAP", "MAPS"}) {
    EXPECT_EQ(Found(name, false), "") << name;
    EXPECT_EQ(Found(name, true), "") << name;
    EXPECT_EQ(HostOpen(Dos(name).c_str(), "rb"), nullptr) << name;
    EXPECT_EQ(HostOpen(Dos(name).c_str(), "wb"), nullptr) << name;
  }
}

TEST_F(HostFileTest, WritingOverwritesTheExistingFileOrKeepsTheTypedName) {
  FILE* f = HostOpen(Dos("MAPS\\TOWN.MAP").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("new", f);
  std::fclose(f);
  // Three bytes, not four: "new" replaced "town" in the file found, and no second file in the
  // typed case appeared beside it.
  EXPECT_EQ(fs::file_size(root_ / "Maps" / "Town.map"), 3u);
  EXPECT_FALSE(fs::exists(root_ / "Maps" / "TOWN.MAP"));
  // The folders take their case from the disk, while the last part stays as typed because no such
  // file exists yet. A missing folder, as in the next check, is refused.
  EXPECT_EQ(Found("MAPS\\OLD\\NEW.MAP", true), (root_ / "Maps" / "Old" / "NEW.MAP").string());
  EXPECT_EQ(Found("NOFOLDER\\NEW.MAP", true), "");
}

// A name that flips between a regular file and something else while it is opened: the
// check of the name comes before the open, so only the check of what was opened keeps a
// FIFO, a folder or a device from being handed out.
TEST_F(HostFileTest, OnlyRegularFilesOpenWhileTheNameFlips) {
  const fs::path name = root_ / "RACE.DAT";
  Write(name, "race");
  for (const char* other : {"fifo", "folder", "device"}) {
    const fs::path swap = root_ / other;
    const std::string kind = other;
    if (kind == "fifo") mkfifo(swap.c_str(), 0600);
    if (kind == "folder") fs::create_directory(swap);
    if (kind == "device") fs::create_symlink("/dev/zero", swap);
    ASSERT_TRUE(fs::exists(fs::symlink_status(swap))) << other;
    std::atomic<bool> done{false};
    std::atomic<long> flips{0};
    std::thread flipper([&] {
      while (!done.load()) {
        // The exchange is atomic, so RACE.DAT names something at every moment, either the regular
        // file or the other kind.
        if (renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE) == 0)
          ++flips;
      }
    });
    int regular = 0, other_kind = 0;
    for (int attempt = 0; attempt < 4000 && other_kind == 0; attempt++) {
      FILE* f = HostOpen(Dos("RACE.DAT").c_str(), "rb");
      // A refusal is a correct answer while the other kind holds the name, so it is not counted.
      if (!f) continue;
      struct stat st;
      (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) ? regular : other_kind)++;
      std::fclose(f);
    }
    done = true;
    // The flipper must have stopped before its count is read and the names are put back.
    flipper.join();
    // An odd number of flips leaves the regular file under the other name; one more exchange
    // brings it back to RACE.DAT for the next kind.
    if (flips % 2) renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE);
    EXPECT_EQ(other_kind, 0) << other;
    // These two checks keep the test from passing emptily: some opens must have succeeded, and the
    // name must really have flipped while they ran.
    EXPECT_GT(regular, 0) << other;
    EXPECT_GT(flips.load(), 100) << other;
  }
}

// Several files whose names differ only in case: the exact name first, then the others
// in byte order, folders skipped; a reader can go on to the next when one is no use.
TEST_F(HostFileTest, MatchesDifferingInCaseComeExactFirstThenInByteOrder) {
  struct Case {
    const char* typed;
    std::vector<std::string> files, folders, order;
  };
  const Case cases[] = {
      {"CASE.DAT", {"case.dat", "Case.dat", "CASE.DAT"}, {}, {"CASE.DAT", "Case.dat", "case.dat"}},
      {"MIXED.DAT", {"mixed.dat", "MiXed.dat"}, {"Mixed.dat"}, {"MiXed.dat", "mixed.dat"}},
      {"ONE.DAT", {"one.dat"}, {"ONE.DAT"}, {"one.dat"}},
      {"NONE.DAT", {}, {"none.dat"}, {}},
  };
  for (const Case& c : cases) {
    // Each file holds its own name as its content, so the text read back tells which file was
    // opened.
    for (const std::string& f : c.files) Write(root_ / f, f.c_str());
    for (const std::string& d : c.folders) fs::create_directory(root_ / d);
    std::vector<std::string> order;
    // HostOpenMatch keeps its place in this number; start at 0 and pass the same variable until it
    // returns null.
    int next = 0;
    while (FILE* f = HostOpenMatch(Dos(c.typed).c_str(), &next)) {
      char text[64] = {};
      order.push_back(std::string(text, std::fread(text, 1, sizeof text - 1, f)));
      std::fclose(f);
    }
    EXPECT_EQ(order, c.order) << c.typed;
    const std::string first = Found(c.typed, false);
    // HostFileName must pick the same file that HostOpenMatch hands out first.
    EXPECT_EQ(first, c.order.empty() ? "" : (root_ / c.order[0]).string()) << c.typed;
  }
}

// The size includes the closing zero: "abcdefg" just fits in 8, while "abcdefgh" keeps four
// characters, three dots and the zero. An escape takes four characters, so "ab" with one needs 7;
// at 6 it is dropped whole.
TEST(PrintableText, OutsideBytesAsHexCutToFit) {
  const struct {
    std::string text;
    size_t size;
    const char* shown;
  } cases[] = {
      {"MAPS\\TOWN.MAP", 64, "MAPS\\TOWN.MAP"},
      {"\x1b]0;title\x07", 64, "\\x1B]0;title\\x07"},
      {"\x7f\x80\xff ~", 64, "\\x7F\\x80\\xFF ~"},
      {"abcdefg", 8, "abcdefg"},
      {"abcdefgh", 8, "abcd..."},
      {"ab\x01", 6, "ab..."},  // an escape is not cut in two
      {"ab\x01", 7, "ab\\x01"},
      {"", 1, ""},
  };
  for (const auto& c : cases) {
    char out[64];
    // Filling the buffer with a letter makes a missing closing zero show up as extra text.
    std::memset(out, 'z', sizeof out);
    EXPECT_STREQ(PrintableText(c.text.c_str(), out, c.size), c.shown) << c.text;
  }
}

TEST_F(HostFileTest, TooSmallABufferIsRefused) {
  char path[8];
  EXPECT_FALSE(HostFileName(Dos("STAND.PAL").c_str(), false, path, sizeof path));
  EXPECT_FALSE(HostFileName("", false, path, sizeof path));
}

}  // namespace
