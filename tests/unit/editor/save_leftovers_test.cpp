// What a save leaves in its folder when the program ends in the middle of it: for a signal
// the program can catch, nothing at all; for SIGKILL, nothing the next save does not
// remove. With unnamed temporary files and with named ones, as on file systems without
// the former. Stale temporary files go, live ones and files that only look alike stay.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "editor/files.h"
#include "editor/mapfile.h"
#include "editor/state.h"
#include "editor_fixture.h"
#include "file_builders.h"
#include "platform/hostfs/safewrite.h"

namespace {

using namespace editor_test;

struct KillCase {
  const char* what;
  bool named;  // named temporary files only
  int signal;
  int rounds;
  friend void PrintTo(const KillCase& c, std::ostream* os) { *os << c.what; }
};

class SaveLeftoversTest : public EditorTest, public ::testing::WithParamInterface<KillCase> {
 protected:
  void TearDown() override {
    UseNamedTemporaryFiles(false);
    EditorTest::TearDown();
  }
  static bool SaveSize(int w, int h, const char* name) {
    MapHeader.MaxX = uint16_t(w);
    MapHeader.MaxY = uint16_t(h);
    return WriteMapFile(name);
  }
  std::vector<std::string> Hidden() const {
    std::vector<std::string> names;
    for (const std::string& name : FolderEntries())
      if (name.starts_with(".")) names.push_back(name);
    return names;
  }
};

// A child saves over one name again and again, alternating a 150x150 and a 40x30 map, and
// gets the signal at varied moments.
TEST_P(SaveLeftoversTest, SignalDuringSaves) {
  const KillCase& c = GetParam();
  UseNamedTemporaryFiles(c.named);
  StartWithTileGroup("TILES.GRP", 3, 8);
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++) Map[x][y] = CellPattern(x, y, 5);
  ASSERT_TRUE(SaveSize(40, 30, "SMALL.REF"));
  ASSERT_TRUE(SaveSize(150, 150, "BIG.REF"));
  const Bytes small = ReadBytes("SMALL.REF"), big = ReadBytes("BIG.REF");
  ASSERT_TRUE(SaveSize(40, 30, "T.MAP"));
  int left_at_once = 0;
  for (int round = 0; round < c.rounds; round++) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0;; i++) SaveSize(i % 2 ? 40 : 150, i % 2 ? 30 : 150, "T.MAP");
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(500 + 7919 * round % 6000));
    kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "round " << round;
    const Bytes now = ReadBytes("T.MAP");
    ASSERT_TRUE(now == small || now == big) << "round " << round << ": " << now.size() << " bytes";
    left_at_once += !Hidden().empty();
    if (c.signal != SIGKILL) {
      ASSERT_EQ(Hidden(), std::vector<std::string>{}) << "round " << round;
    }
    ASSERT_TRUE(SaveSize(40, 30, "NEXT.MAP"));
    ASSERT_EQ(Hidden(), std::vector<std::string>{}) << "round " << round << ", after the next save";
  }
  // An unnamed file has a name only between its link and its rename: a few rounds at most
  // (named files from the start: about half of them).
  if (!c.named) {
    EXPECT_LE(left_at_once, 8) << "of " << c.rounds << " rounds left a file at once";
  }
  RecordProperty("left_at_once", left_at_once);
}

INSTANTIATE_TEST_SUITE_P(Signals, SaveLeftoversTest,
                         ::testing::Values(KillCase{"unnamed, SIGKILL", false, SIGKILL, 30},
                                           KillCase{"named, SIGKILL", true, SIGKILL, 30},
                                           KillCase{"unnamed, SIGTERM", false, SIGTERM, 10},
                                           KillCase{"named, SIGTERM", true, SIGTERM, 15},
                                           KillCase{"named, SIGINT", true, SIGINT, 15},
                                           KillCase{"named, SIGHUP", true, SIGHUP, 15},
                                           KillCase{"named, SIGUSR1", true, SIGUSR1, 10}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

using StaleTemporaryTest = EditorTest;

// Entries that look like a save's temporary file: only those that no one holds, that are
// regular files and that carry exactly our pattern go.
TEST_F(StaleTemporaryTest, NextSaveRemovesOnlyStaleOnes) {
  StartWithTileGroup("TILES.GRP", 3, 8);
  struct Entry {
    const char* name;
    bool removed;
  };
  const Entry entries[] = {
      {".tarnek-Ab3xY9", true},    // left by a killed save
      {".tarnek-HELD00", false},   // a save in another process still writing it
      {".tarnek-short", false},    // not our pattern: five characters
      {".tarnek-ab-cd_", false},   // not our pattern: characters mkstemp never uses
      {".tarnek-Ab3xY9x", false},  // not our pattern: seven characters
      {"tarnek-Ab3xY9", false},    // not hidden
      {".tarnek-DIR000", false},   // a folder
      {".tarnek-LINK00", false},   // a link, not followed
  };
  for (const Entry& e : entries) WriteBytes(e.name, Bytes(100, 7));
  std::filesystem::remove(".tarnek-DIR000");
  std::filesystem::remove(".tarnek-LINK00");
  mkdir(".tarnek-DIR000", 0755);
  symlink(".tarnek-Ab3xY9", ".tarnek-LINK00");
  const int held = open(".tarnek-HELD00", O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  MapHeader.MaxX = 40;
  MapHeader.MaxY = 30;
  ASSERT_TRUE(WriteMapFile("T.MAP"));
  for (const Entry& e : entries)
    EXPECT_EQ(!std::filesystem::exists(std::filesystem::symlink_status(e.name)), e.removed)
        << e.name;
  close(held);
}

}  // namespace
