// Held files: another live process's hold is seen, an ended one's is not.
#include <signal.h>
#include <sys/wait.h>

#include "hostfs_fixture.h"
#include "platform/hostfs/holds.h"

namespace {

using namespace hostfs_test;

// A forked child takes the hold and reports through a pipe, so the parent's first attempt is sure
// to come after the child's. The parent then kills the child, takes the hold itself, and keeps
// that descriptor to compare with whatever file the name leads to after a rename.
TEST_F(HostFsTest, AHoldLastsAsLongAsItsProcess) {
  WriteBytes("AUTOSAVE.MAP", {'a'});
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    bool busy = false;
    const int fd = HoldFile("AUTOSAVE.MAP", &busy);
    (void)!write(ready[1], "x", 1);
    pause();
    _exit(fd >= 0 ? 0 : 1);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  bool busy = false;
  EXPECT_EQ(HoldFile("AUTOSAVE.MAP", &busy), -1);
  EXPECT_TRUE(busy) << "a live process holds it";
  kill(pid, SIGKILL);
  // Waiting for the child makes sure it has fully ended, with its descriptors closed, before the
  // next attempt; kill returns without waiting for that.
  waitpid(pid, nullptr, 0);
  const int fd = HoldFile("AUTOSAVE.MAP", &busy);
  EXPECT_GE(fd, 0) << "its hold ended with it";
  EXPECT_FALSE(busy);
  EXPECT_TRUE(StillThere(fd, "AUTOSAVE.MAP"));
  std::filesystem::rename("AUTOSAVE.MAP", "OTHER.MAP");
  WriteBytes("AUTOSAVE.MAP", {'b'});
  EXPECT_FALSE(StillThere(fd, "AUTOSAVE.MAP")) << "another file under the name";
  close(fd);
  EXPECT_EQ(HoldFile("NOSUCH.MAP", &busy), -1);
  EXPECT_FALSE(busy);
  symlink("OTHER.MAP", "LINK.MAP");
  EXPECT_EQ(HoldFile("LINK.MAP", &busy), -1) << "a link is not followed";
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
