// Links in a shared folder (sticky, writable by everyone) with backups on: another user's
// link is followed neither by the save nor by its backup, whether it stands for the map
// or for NAME.BAK. Three users (the folder's owner root, another, the user who saves);
// needs root to make them, skipped otherwise.
#include <grp.h>
#include <sys/wait.h>

#include "hostfs_fixture.h"
#include "platform/hostfs/safewrite.h"

namespace {

using namespace hostfs_test;

constexpr uid_t kOther = 65533, kUser = 65534;
constexpr int kSaved = 10, kRefused = 11, kCannotSwitch = 12;

// Saves shared/name with a backup as kUser; kSaved or kRefused.
int SaveAsUser(const char* name) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(kUser, kUser, kUser) != 0 ||
        setresuid(kUser, kUser, kUser) != 0)
      _exit(kCannotSwitch);
    const Bytes fresh(40, 'n');
    WriteHow how;
    how.backup = true;
    _exit(WriteHostFile(name, fresh.data(), fresh.size(), how) ? kSaved : kRefused);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(HostFsTest, BackupsFollowNoOtherUsersLinkInASharedFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as three users";
  chmod(".", 0755);
  mkdir("victim", 0755);
  WriteBytes("victim/precious.map", Bytes(300, 'p'));
  WriteBytes("victim/other.map", Bytes(200, 'q'));
  ASSERT_EQ(chown("victim", kUser, kUser), 0);
  ASSERT_EQ(chown("victim/precious.map", kUser, kUser), 0);
  ASSERT_EQ(chown("victim/other.map", kUser, kUser), 0);
  mkdir("shared", 0755);
  chmod("shared", 01777);
  // The map itself another user's link to the victim's file.
  symlink((dir_ / "victim/precious.map").c_str(), "shared/X.MAP");
  ASSERT_EQ(lchown("shared/X.MAP", kOther, kOther), 0);
  // The user's own map, but its NAME.BAK another user's link.
  WriteBytes("shared/Y.MAP", Bytes(100, 'y'));
  ASSERT_EQ(chown("shared/Y.MAP", kUser, kUser), 0);
  symlink((dir_ / "victim/other.map").c_str(), "shared/Y.BAK");
  ASSERT_EQ(lchown("shared/Y.BAK", kOther, kOther), 0);

  const int x = SaveAsUser("shared/X.MAP");
  if (x == kCannotSwitch) GTEST_SKIP() << "cannot switch users";
  EXPECT_EQ(x, kRefused);
  EXPECT_EQ(ReadBytes("victim/precious.map"), Bytes(300, 'p'));
  EXPECT_FALSE(std::filesystem::exists("victim/precious.bak")) << "the backup followed the link";
  EXPECT_EQ(SaveAsUser("shared/Y.MAP"), kRefused);
  EXPECT_EQ(ReadBytes("shared/Y.MAP"), Bytes(100, 'y'));
  EXPECT_EQ(ReadBytes("victim/other.map"), Bytes(200, 'q'));
  EXPECT_TRUE(std::filesystem::is_symlink("shared/Y.BAK"));
  for (const char* folder : {"shared", "victim"})
    for (const auto& e : std::filesystem::directory_iterator(folder))
      EXPECT_FALSE(e.path().filename().string().starts_with(".tarnek-")) << e.path();
}

}  // namespace
