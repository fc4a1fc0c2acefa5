// Runs the probe program with scripts and settings from the environment.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ProbeRun {
  int status;
  std::string out, err;
};

std::string Output(const std::string& name) {
  return std::string(TARNEK_TEST_OUTPUT) + "/probe-" + std::to_string(getpid()) + "-" + name;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// `environment` is put in front of the command, e.g. "TARNEK_VIDEO=headless".
ProbeRun Probe(const std::string& environment) {
  const std::string out = Output("out.txt"), err = Output("err.txt");
  const std::string command = "env -u DISPLAY " + environment + " " + PROBE_BINARY + " >" + out + " 2>" + err;
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

std::string Script(const std::string& text) {
  const std::string path = Output("script.txt");
  std::ofstream(path) << text;
  return path;
}

TEST(PlatformProbe, ClickIsSeenOnceAndEscapeEnds) {
  const std::string script = Script("move 3 4\nwait 2\nclick left 100 50\nwait 2\ntype \\e\n");
  const ProbeRun run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=" + script);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "left 100 50\n");
}

TEST(PlatformProbe, BadScriptLineEndsWithStatusTwoBeforeTheProgramRuns) {
  const std::string script = Script("move 1 1\njump 3\n");
  const ProbeRun run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=" + script);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, script + ":2: unknown command 'jump'\n");
  EXPECT_EQ(run.out, "");
}

TEST(PlatformProbe, HeadlessWithoutScriptEndsWithStatusTwo) {
  const ProbeRun run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("TARNEK_SCRIPT"), std::string::npos);
}

TEST(PlatformProbe, ProgramOutlivingTheScriptEndsWithStatusThree) {
  const ProbeRun run = Probe("TARNEK_VIDEO=headless TARNEK_SCRIPT=" + Script("wait 5\n"));
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "script ended, program still running\n");
}

TEST(PlatformProbe, SettingsFromTheEnvironment) {
  const std::string script = Script("type \\e\n");
  EXPECT_EQ(Probe("TARNEK_VIDEO=headless TARNEK_NOVESA=mode TARNEK_SCRIPT=" + script).status, 255);
  const ProbeRun run = Probe("TARNEK_VIDEO=headless TARNEK_NOMOUSE=1 TARNEK_SCRIPT=" + script);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "no mouse\n");
}

}  // namespace
