// Saving through a symbolic link in a shared folder (sticky, writable by everyone): a link
// another user planted there is refused with the dialog's message, whatever the kernel's
// own setting for such links; the user's own links and the folder owner's are followed.
// Three users: the folder's owner (root), another user who may plant links, and the user
// who saves. Needs root to make them; skipped otherwise.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "editor/files.h"
#include "editor/state.h"
#include "editor_fixture.h"
#include "file_builders.h"

namespace {

using namespace editor_test;

constexpr uid_t kFolderOwner = 0, kOther = 65533, kUser = 65534;
constexpr int kTold = 10, kSilent = 11, kCannotSwitch = 12;

struct LinkCase {
  const char* what;
  mode_t folder_mode;
  uid_t link_owner;
  const char* typed;  // saved as, in the shared folder
  bool followed;
  friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.what; }
};

class SharedFolderLinkTest : public EditorTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SharedFolderLinkTest, OthersLinksRefused) {
  const LinkCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as three users";
  StartWithTileGroup("TILES.GRP", 3, 8);
  chmod(".", 0755);
  mkdir("victim", 0755);
  WriteBytes("victim/NOTES.TXT", Bytes(500, 'n'));
  ASSERT_EQ(chown("victim", kUser, kUser), 0);
  ASSERT_EQ(chown("victim/NOTES.TXT", kUser, kUser), 0);
  mkdir("shared", 0755);
  ASSERT_EQ(chmod("shared", c.folder_mode), 0);
  ASSERT_EQ(chown("shared", kFolderOwner, kFolderOwner), 0);
  symlink((dir_ / "victim/NOTES.TXT").c_str(), "shared/X.MAP");
  symlink((dir_ / "victim").c_str(), "shared/DIR");
  ASSERT_EQ(lchown("shared/X.MAP", c.link_owner, c.link_owner), 0);
  ASSERT_EQ(lchown("shared/DIR", c.link_owner, c.link_owner), 0);
  MapHeader.MaxX = 40;
  MapHeader.MaxY = 30;

  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(kUser, kUser, kUser) != 0 ||
        setresuid(kUser, kUser, kUser) != 0)
      _exit(kCannotSwitch);
    TypeName(c.typed);
    Save();
    _exit(MessageShown() ? kTold : kSilent);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), kCannotSwitch);
  const Bytes notes = ReadBytes("victim/NOTES.TXT");
  if (c.followed) {
    EXPECT_EQ(WEXITSTATUS(status), kSilent) << c.what;
    EXPECT_EQ(notes.size(), 12056u) << c.what;
  } else {
    EXPECT_EQ(WEXITSTATUS(status), kTold) << c.what;
    EXPECT_EQ(notes, Bytes(500, 'n')) << c.what;
  }
  EXPECT_TRUE(std::filesystem::is_symlink("shared/X.MAP")) << c.what;
  for (const char* folder : {"shared", "victim"})
    for (const auto& e : std::filesystem::directory_iterator(folder))
      EXPECT_FALSE(e.path().filename().string().starts_with(".tarnek-")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SharedFolderLinkTest,
    ::testing::Values(
        LinkCase{"another user's link in a shared folder", 01777, kOther, "SHARED/X.MAP", false},
        LinkCase{"another user's folder link on the way", 01777, kOther, "SHARED/DIR/NOTES.TXT",
                 false},
        LinkCase{"the user's own link", 01777, kUser, "SHARED/X.MAP", true},
        LinkCase{"the folder owner's link", 01777, kFolderOwner, "SHARED/X.MAP", true},
        LinkCase{"folder writable by all but not sticky", 0777, kOther, "SHARED/X.MAP", true},
        LinkCase{"sticky folder not writable by all", 01775, kOther, "SHARED/X.MAP", true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
