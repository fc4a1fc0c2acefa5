// The safe writer and its backups: the old file kept as NAME.BAK with its own bytes and
// permission bits, by a second name or a streamed copy, never read whole; a file-size
// limit a clean refusal; nothing left behind.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>

#include "hostfs_fixture.h"
#include "platform/hostfs/safewrite.h"

namespace {

using namespace hostfs_test;

struct BackupCase {
  const char* what;
  bool copied;  // a streamed copy instead of a second name
  bool named;   // named temporary files only
};

class BackupTest : public HostFsTest, public ::testing::WithParamInterface<BackupCase> {
 protected:
  void TearDown() override {
    UseCopiedBackups(false);
    UseNamedTemporaryFiles(false);
    HostFsTest::TearDown();
  }
};

TEST_P(BackupTest, OldFileKeptWithItsModeAndNothingLeft) {
  const BackupCase& c = GetParam();
  UseCopiedBackups(c.copied);
  UseNamedTemporaryFiles(c.named);
  const Bytes old(70000, 'o'), fresh = {'n', 'e', 'w'};
  WriteBytes("level.map", old);
  chmod("level.map", 0600);
  WriteBytes("level.bak", {'b'});  // an older backup: replaced
  chmod("level.bak", 0644);
  WriteHow how;
  how.backup = true;
  ASSERT_TRUE(WriteFileReplacing("LEVEL.MAP", fresh.data(), fresh.size(), how)) << WriteProblem();
  EXPECT_EQ(ReadBytes("level.map"), fresh);
  EXPECT_EQ(ReadBytes("level.bak"), old);
  EXPECT_EQ(ModeOf("level.map"), 0600u);
  EXPECT_EQ(ModeOf("level.bak"), 0600u) << "the old file's mode, not a new file's";
  EXPECT_EQ(Hidden(), 0);
  // The next save keeps what the last one wrote.
  const Bytes third(10, '3');
  ASSERT_TRUE(WriteFileReplacing("LEVEL.MAP", third.data(), third.size(), how));
  EXPECT_EQ(ReadBytes("level.bak"), fresh);
  EXPECT_EQ(ReadBytes("level.map"), third);
  // A new file has nothing to keep; a file saved as its own backup name is not kept twice.
  ASSERT_TRUE(WriteFileReplacing("NEW.MAP", third.data(), third.size(), how));
  EXPECT_FALSE(std::filesystem::exists("NEW.BAK"));
  ASSERT_TRUE(WriteFileReplacing("LEVEL.BAK", old.data(), old.size(), how));
  EXPECT_EQ(ReadBytes("level.bak"), old);
  EXPECT_EQ(Hidden(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BackupTest,
                         ::testing::Values(BackupCase{"second name", false, false},
                                           BackupCase{"streamed copy", true, false},
                                           BackupCase{"streamed copy, named", true, true}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// Peak memory of a child that saves over a big file with a backup (the peak before the
// save subtracted), in KiB; -1 when the save failed.
long BackupPeakKiB(const char* file, off_t size, bool copied) {
  const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ftruncate(fd, size) != 0) return -2;  // sparse: no disk taken
  close(fd);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -2;
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    UseCopiedBackups(copied);
    rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    const Bytes fresh(5000, 'n');
    WriteHow how;
    how.backup = true;
    const bool ok = WriteFileReplacing(file, fresh.data(), fresh.size(), how);
    getrusage(RUSAGE_SELF, &after);
    const long peak = ok ? after.ru_maxrss - before.ru_maxrss : -1;
    (void)!write(pipe_fds[1], &peak, sizeof peak);
    _exit(0);
  }
  close(pipe_fds[1]);
  long peak = -3;
  if (read(pipe_fds[0], &peak, sizeof peak) != sizeof peak) peak = -3;
  close(pipe_fds[0]);
  waitpid(pid, nullptr, 0);
  return peak;
}

TEST_F(HostFsTest, BackupOfABigFileIsNeverReadWhole) {
  // A second name costs nothing whatever the size; a copy streams a buffer at a time.
  EXPECT_LT(BackupPeakKiB("BIG.MAP", off_t(2) << 30, false), 16 * 1024);
  EXPECT_EQ(std::filesystem::file_size("BIG.BAK"), uintmax_t(2) << 30);
  std::filesystem::remove("BIG.BAK");
  EXPECT_LT(BackupPeakKiB("BIG.MAP", off_t(96) << 20, true), 16 * 1024);
  EXPECT_EQ(std::filesystem::file_size("BIG.BAK"), uintmax_t(96) << 20);
  EXPECT_EQ(Hidden(), 0);
}

// A file-size limit: the write fails like a full disk, the program lives on, the old file
// stays and no temporary file is left (SIGXFSZ would end the program by default).
TEST_F(HostFsTest, FileSizeLimitIsACleanRefusal) {
  const Bytes old = {'o', 'l', 'd'};
  WriteBytes("OUT.MAP", old);
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const Bytes big(100000, 'x');
    const bool ok = WriteHostFile("OUT.MAP", big.data(), big.size());
    _exit(!ok && std::strstr(WriteProblem(), "large") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(ReadBytes("OUT.MAP"), old);
  EXPECT_EQ(Hidden(), 0);
}

// The writer never writes through a link it is not to follow: a link to nothing and a
// folder are refused with a reason, and the old entry stays.
TEST_F(HostFsTest, WhatCannotBeReplacedIsRefusedWithAReason) {
  symlink("nowhere/X.MAP", "DANGLING.MAP");
  std::filesystem::create_directory("FOLDER.MAP");
  const Bytes b = {'b'};
  EXPECT_FALSE(WriteHostFile("DANGLING.MAP", b.data(), b.size()));
  EXPECT_STRNE(WriteProblem(), "");
  EXPECT_FALSE(WriteHostFile("FOLDER.MAP", b.data(), b.size()));
  EXPECT_STREQ(WriteProblem(), "not a regular file");
  EXPECT_TRUE(std::filesystem::is_symlink("DANGLING.MAP"));
  EXPECT_TRUE(std::filesystem::is_directory("FOLDER.MAP"));
  EXPECT_EQ(Hidden(), 0);
}

}  // namespace
