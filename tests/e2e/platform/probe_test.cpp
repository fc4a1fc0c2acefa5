// Runs the probe program with scripts and settings from the environment.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/run_program.h"

namespace {

// A folder of this test process's own (CTest runs the cases in parallel).
std::string Folder() {
  static const std::string dir = [] {
    const std::string d = std::string(TARNEK_TEST_OUTPUT) + "/probe-" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string Output(const std::string& name) { return Folder() + "/" + name; }

// `environment` is put in front of the command, e.g. "TARNEK_VIDEO=headless".
ProgramRun Probe(const std::string& environment) {
  return RunProgram(Folder(), environment, PROBE_BINARY);
}

std::string Script(const std::string& text) {
  const std::string path = Output("script.txt");
  std::ofstream(path) << text;
  return path;
}

TEST(PlatformProbe, ClickIsSeenOnceAndEscapeEnds) {
  const std::string script = Script("move 3 4\nwait 2\nclick left 100 50\nwait 2\ntype \\e\n");
  const ProgramRun run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=" + script);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "left 100 50\n");
}

TEST(PlatformProbe, BadScriptLineEndsWithStatusTwoBeforeTheProgramRuns) {
  const std::string script = Script("move 1 1\njump 3\n");
  const ProgramRun run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=" + script);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, script + ":2: unknown command 'jump'\n");
  EXPECT_EQ(run.out, "");
}

// A script that is no regular file, or whose line has no end within the longest line,
// is refused at once: nothing waits on a FIFO or reads a device without end. (`timeout`
// turns a hang into a failure.)
TEST(PlatformProbe, ScriptThatIsNoFileOrHasNoLineEndIsRefusedAtOnce) {
  const std::string fifo = Output("fifo.txt"), folder = Output("folder.txt"),
                    endless = Output("endless.txt");
  mkfifo(fifo.c_str(), 0600);
  std::filesystem::create_directories(folder);
  std::ofstream(endless) << std::string(200 * 1024, 'w');
  const std::string huge = Output("huge.txt");  // 64 GiB without a line end, on no disk space
  std::ofstream(huge) << "type ";
  std::filesystem::resize_file(huge, uint64_t(64) << 30);
  const struct {
    std::string path, message;
  } cases[] = {
      {"/dev/zero", "/dev/zero: the script is not a regular file"},
      {fifo, fifo + ": the script is not a regular file"},
      {folder, folder + ": the script is not a regular file"},
      {endless, endless + ":1: line too long, starting '...'"},
      {huge, huge + ":1: line too long, starting '...'"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=" + c.path + " timeout 20");
    EXPECT_EQ(run.status, 2) << c.path;
    EXPECT_EQ(run.err, c.message + "\n") << c.path;
  }
  std::filesystem::remove(huge);
}

// Bytes of a script line or a file name that are not printable reach the terminal as
// \xNN: a script cannot switch its screen or set its title.
TEST(PlatformProbe, MessagesShowOutsideBytesAsHex) {
  std::string script = Script("move 1 1\njump\x1b]0;owned\x07\n");
  ProgramRun run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=" + script);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, script + ":2: unknown command 'jump\\x1B]0;owned\\x07'\n");
  script = Script("shot /nonexistent/a\x1b[?1049hb\xff.raw\nwait 2\ntype \\e\n");
  run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=" + script);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "cannot write screenshot /nonexistent/a\\x1B[?1049hb\\xFF.raw\n");
}

TEST(PlatformProbe, HeadlessWithoutScriptEndsWithStatusTwo) {
  const ProgramRun run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("TARNEK_SCRIPT"), std::string::npos);
}

TEST(PlatformProbe, ProgramOutlivingTheScriptEndsWithStatusThree) {
  const ProgramRun run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=" + Script("wait 5\n"));
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "script ended, program still running\n");
}

TEST(PlatformProbe, SettingsFromTheEnvironment) {
  const std::string script = Script("type \\e\n");
  EXPECT_EQ(Probe("TARNEK_VIDEO=headless TARNEK_NOVESA=mode TARNEK_SCRIPT=" + script).status, 255);
  const ProgramRun run = Probe("TARNEK_VIDEO=headless TARNEK_NOMOUSE=1 TARNEK_SCRIPT=" + script);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "no mouse\n");
}

}  // namespace
