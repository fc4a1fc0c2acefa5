// A save that cannot complete leaves the old file as it was, no temporary file behind, and
// tells the user; a save killed at any moment leaves the old file or the new one.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "editor/files.h"
#include "editor/mapfile.h"
#include "editor/state.h"
#include "editor_fixture.h"
#include "file_builders.h"

namespace {

using namespace editor_test;

constexpr int kTold = 10, kSilent = 11, kCannotDrop = 77;
constexpr uid_t kNobody = 65534;

// Runs `body` in a forked child, as the unprivileged user 'nobody' when the tests run as
// root (root would write through any permission bits). The child's exit status is the
// result: kTold when the save showed a message.
int InChild(bool unprivileged, const std::function<void()>& body) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
         setresuid(kNobody, kNobody, kNobody) != 0))
      _exit(kCannotDrop);
    body();
    _exit(MessageShown() ? kTold : kSilent);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void SaveAs(const char* name) {
  TypeName(name);
  Save();
}

struct FailureCase {
  const char* what;
  std::function<void()> prepare;  // in the working folder, which holds OLD.MAP
  const char* typed;
  bool unprivileged;
  std::function<void()> in_child = [] {};
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }
};

class SaveFailureTest : public EditorTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailureTest, OldFileIntactNoTemporaryFileUserTold) {
  const FailureCase& c = GetParam();
  StartWithTileGroup("TILES.GRP", 3, 8);
  const Bytes old = MapBytes(45, 33, "TILES.GRP", 2);
  WriteBytes("OLD.MAP", old);
  c.prepare();
  const std::vector<std::string> entries = FolderEntries();
  const int result = InChild(c.unprivileged, [&] {
    c.in_child();
    SaveAs(c.typed);
  });
  std::filesystem::permissions(dir_, std::filesystem::perms::all);
  if (result == kCannotDrop) GTEST_SKIP() << "cannot switch to the unprivileged user 'nobody'";
  EXPECT_EQ(result, kTold) << c.what;
  EXPECT_TRUE(SameBytes(ReadBytes("OLD.MAP"), old)) << c.what;
  EXPECT_EQ(FolderEntries(), entries) << c.what;
}

const std::filesystem::path kHere = ".";

INSTANTIATE_TEST_SUITE_P(
    Files, SaveFailureTest,
    ::testing::Values(
        FailureCase{"folder without write permission", [] { chmod(".", 0555); }, "OLD.MAP", true},
        FailureCase{"read-only file", [] { chmod(".", 0777), chmod("OLD.MAP", 0444); }, "OLD.MAP",
                    true},
        FailureCase{"target is a directory", [] { mkdir("DIR.MAP", 0755); }, "DIR.MAP", false},
        FailureCase{"target is a FIFO", [] { mkfifo("PIPE.MAP", 0644); }, "PIPE.MAP", false},
        FailureCase{"folder that does not exist", [] {}, "NONE/A.MAP", false},
        FailureCase{"disk full", [] {}, "OLD.MAP", false,
                    [] {
                      signal(SIGXFSZ, SIG_IGN);
                      const rlimit limit{4096, 4096};
                      setrlimit(RLIMIT_FSIZE, &limit);
                    }}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

using SafeSaveTest = EditorTest;

TEST_F(SafeSaveTest, KeepsPermissionBitsAndFollowsLinks) {
  StartWithTileGroup("TILES.GRP", 3, 8);
  WriteBytes("real.map", Bytes(10, 1));
  chmod("real.map", 0640);
  symlink("real.map", "LINK.MAP");
  SaveAs("LINK.MAP");
  EXPECT_FALSE(MessageShown());
  EXPECT_TRUE(std::filesystem::is_symlink("LINK.MAP"));
  EXPECT_EQ(ReadBytes("real.map").size(), 12056u);
  struct stat st;
  ASSERT_EQ(stat("real.map", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  const mode_t mask = umask(027);
  SaveAs("NEW.MAP");
  umask(mask);
  EXPECT_FALSE(MessageShown());
  ASSERT_EQ(stat("NEW.MAP", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FolderEntries(),
            (std::vector<std::string>{"LINK.MAP", "NEW.MAP", "TILES.GRP", "real.map"}));
}

// A child saves over one name again and again, alternating two different maps; killed at
// varied moments, it leaves one of the two complete files, and nothing that outlives the
// next save.
TEST_F(SafeSaveTest, KilledSaveLeavesOldOrNewFile) {
  StartWithTileGroup("TILES.GRP", 3, 8);
  for (int x = 0; x < MAP_SIZE; x++)
    for (int y = 0; y < MAP_SIZE; y++) Map[x][y] = CellPattern(x, y, 5);
  const auto save_size = [](int w, int h, const char* name) {
    MapHeader.MaxX = uint16_t(w);
    MapHeader.MaxY = uint16_t(h);
    return WriteMapFile(name);
  };
  ASSERT_TRUE(save_size(40, 30, "SMALL.REF"));
  ASSERT_TRUE(save_size(150, 150, "BIG.REF"));
  const Bytes small = ReadBytes("SMALL.REF"), big = ReadBytes("BIG.REF");
  ASSERT_TRUE(save_size(40, 30, "T.MAP"));
  for (int round = 0; round < 12; round++) {
    const pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0;; i++) save_size(i % 2 ? 40 : 150, i % 2 ? 30 : 150, "T.MAP");
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::microseconds(300 + 1700 * round));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const Bytes now = ReadBytes("T.MAP");
    ASSERT_TRUE(now == small || now == big) << "round " << round << ": " << now.size() << " bytes";
    // What a killed save may leave (only ever a complete file, never used) goes with the
    // next save into the folder.
    ASSERT_TRUE(save_size(40, 30, "NEXT.MAP"));
    for (const std::string& name : FolderEntries())
      ASSERT_FALSE(name.starts_with(".")) << "round " << round << ": " << name;
  }
}

}  // namespace
