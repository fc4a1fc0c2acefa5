// The input script: its parser, and its timing as a program sees it.
#include "platform/script/script.h"
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include "machine_fixture.h"
#include "platform/headless/headless.h"
#include "platform/machine/console.h"
#include "platform/machine/hostlink.h"

namespace {

std::string OutputPath(const std::string& name) {
  return std::string(TARNEK_TEST_OUTPUT) + "/script-" + std::to_string(getpid()) + "-" + name;
}

std::string WriteScript(const std::string& name, const std::string& text) {
  const std::string path = OutputPath(name);
  std::ofstream(path) << text;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WaitSnow() {
  while (PortIn(0x3DA) & 8) {
  }
  while (!(PortIn(0x3DA) & 8)) {
  }
}

CpuRegs MouseState() {
  CpuRegs r{};
  r.w.ax = 3;
  MachineInterrupt(0x33, &r);
  return r;
}

class ScriptTest : public MachineTest {
 protected:
  void Start(const std::string& text) {
    char error[256] = "";
    ASSERT_TRUE(ScriptLoad(WriteScript("run.txt", text).c_str(), error, sizeof error)) << error;
    HeadlessStart();
  }
};

struct BadLine {
  const char* text;
  const char* message;  // after "<path>:"
};

TEST_F(ScriptTest, BadLineIsReportedWithItsNumber) {
  const BadLine cases[] = {
      {"move 1 2\n\n# note\njump 3\n", "4: unknown command 'jump'"},
      {"move 1\n", "1: expected X Y after 'move'"},
      {"wait\n", "1: expected a frame count after 'wait'"},
      {"wait -1\n", "1: expected a frame count after 'wait'"},
      {"down middle\n", "1: expected left or right after 'down'"},
      {"click left 1 x\n", "1: expected left or right, X and Y after 'click'"},
      {"scan 1G\n", "1: expected a hex byte after 'scan'"},
      {"scan 100\n", "1: expected a hex byte after 'scan'"},
      {"type ab\\q\n", "1: bad escape in 'ab\\q'"},
      {"shot\n", "1: missing file name for 'shot'"},
      {"host\n", "1: expected undo, redo or play after 'host'"},
      {"host undo twice\n", "1: expected undo, redo or play after 'host'"},
  };
  for (const BadLine& c : cases) {
    const std::string path = WriteScript("bad.txt", c.text);
    char error[256] = "";
    EXPECT_FALSE(ScriptLoad(path.c_str(), error, sizeof error)) << c.text;
    EXPECT_EQ(std::string(error), path + ":" + c.message);
    EXPECT_FALSE(ScriptFinished());
  }
  char error[256] = "";
  EXPECT_FALSE(ScriptLoad(OutputPath("missing.txt").c_str(), error, sizeof error));
  EXPECT_EQ(std::string(error), OutputPath("missing.txt") + ": cannot read the script");
}

// Only '\n' ends a line: a NUL byte or an overlong line is reported at its own line
// number, never split into lines the file does not have.
TEST_F(ScriptTest, NulByteAndLongLineAreReportedAtTheirLine) {
  const std::string nul = std::string(1, '\0');
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"move 1 2\ntype a" + nul + "bc\n", "2: NUL byte in line, starting 'type a'"},
      {"wait 1\n\ntype " + std::string(5000, 'b') + "\nmove 1 2\n",
       "3: line too long, starting '...'"},
      {"type a" + nul + std::string(5000, 'a'), "1: line too long, starting '...'"},
  };
  for (const auto& c : cases) {
    const std::string path = WriteScript("bad.txt", c.text);
    char error[256] = "";
    EXPECT_FALSE(ScriptLoad(path.c_str(), error, sizeof error));
    EXPECT_EQ(std::string(error), path + ":" + c.message);
  }
  char error[256] = "";
  const std::string longest = "type " + std::string(4096 - 5, 'c') + "\n";
  EXPECT_TRUE(ScriptLoad(WriteScript("longest.txt", longest).c_str(), error, sizeof error))
      << error;
}

TEST_F(ScriptTest, TypeAndScanQueueTheirBytes) {
  Start("type a\\sB\\r\\b\\e\\\\\\x41\nscan e0\nscan 48\n");
  uint8_t keys[16];
  int n = 0;
  while (ConsoleKeyAvailable() && n < 16) keys[n++] = ConsoleReadKey();
  const uint8_t expected[] = {'a', ' ', 'B', 13, 8, 27, '\\', 'A'};
  ASSERT_EQ(n, 8);
  EXPECT_EQ(std::memcmp(keys, expected, 8), 0);
  EXPECT_EQ(PortIn(0x60), 0x48);  // both bytes went through the default handler
  EXPECT_TRUE(ScriptFinished());
}

TEST_F(ScriptTest, HostCommandsReachTheHostNotThePc) {
  Start("host undo\nhost redo\nhost play\nhost undo\n");
  EXPECT_FALSE(ConsoleKeyAvailable());  // a poll runs the script; no key came of it
  EXPECT_TRUE(ScriptFinished());
  EXPECT_EQ(HostTakeRequest(), HostRequest::Undo);
  EXPECT_EQ(HostTakeRequest(), HostRequest::Redo);
  EXPECT_EQ(HostTakeRequest(), HostRequest::Play);
  EXPECT_EQ(HostTakeRequest(), HostRequest::Undo);
  EXPECT_EQ(HostTakeRequest(), HostRequest::None);
}

// A long session is a script like any other: every command is kept and run, and all of
// its text reaches the console, however many lines and bytes there are.
TEST_F(ScriptTest, LongScriptRunsToItsLastCommand) {
  std::string text;
  for (int i = 0; i < 12000; ++i) text += "click left " + std::to_string(i % 640) + " 5\n";
  const std::string keys(4000, 'k');
  for (int i = 0; i < 300; ++i) text += "type " + keys + "\nwait 1\n";
  text += "type z\nmove 321 123\n";
  Start(text);
  ASSERT_FALSE(HasFatalFailure());
  size_t typed = 0;
  uint8_t last = 0;
  while (!ScriptFinished()) {
    WaitSnow();
    while (ConsoleKeyAvailable()) {
      last = ConsoleReadKey();
      ++typed;
    }
  }
  EXPECT_EQ(typed, 300u * 4000u + 1u);
  EXPECT_EQ(last, 'z');
  const CpuRegs m = MouseState();
  EXPECT_EQ(m.w.cx / 8, 321);
  EXPECT_EQ(m.w.dx / 8, 123);
}

// One pass of a program like the editor: read the mouse, wait for retrace, then test the
// left button. Returns the number of passes that saw it down; the position of the last.
int PassesSeeingLeft(int passes, int* x, int* y) {
  int seen = 0;
  for (int i = 0; i < passes; ++i) {
    const CpuRegs before = MouseState();
    WaitSnow();
    if (MouseState().w.bx & 1) {
      ++seen;
      *x = before.w.cx / 8;
      *y = before.w.dx / 8;
    }
    MouseState();  // the right button's test
  }
  return seen;
}

TEST_F(ScriptTest, ClickIsSeenOnceByTheButtonTestAfterTheRetraceWait) {
  Start("move 5 5\nwait 3\nclick left 100 50\nwait 2\nclick left 200 60\n");
  int x = -1, y = -1;
  EXPECT_EQ(PassesSeeingLeft(8, &x, &y), 1);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(PassesSeeingLeft(8, &x, &y), 1);
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 60);
  EXPECT_TRUE(ScriptFinished());
}

TEST_F(ScriptTest, HeldButtonIsSeenOnEveryPassUntilReleased) {
  // The press comes at the first pass's mouse read, so that pass's button test sees it;
  // the release comes at the button test after the fifth retrace.
  Start("move 7 8\ndown left\nwait 5\nup left\n");
  int x = -1, y = -1;
  EXPECT_EQ(PassesSeeingLeft(10, &x, &y), 5 - 1);
  EXPECT_EQ(x, 7);
}

// Draws a picture that depends on time and input, with the script taking two shots.
std::string RunAndShoot(const std::string& text) {
  MachineReset(MachineSettings{});
  char error[256] = "";
  EXPECT_TRUE(ScriptLoad(WriteScript("shots.txt", text).c_str(), error, sizeof error)) << error;
  HeadlessStart();
  CpuRegs r{};
  r.w.ax = 0x4F02;
  r.w.bx = 0x101;
  MachineInterrupt(0x10, &r);
  PortOut(0x3C8, 0);
  for (int i = 0; i < 768; ++i) PortOut(0x3C9, static_cast<uint8_t>(i * 7));
  while (!ScriptFinished()) {
    const CpuRegs m = MouseState();
    uint8_t* window = LinearAddress(0xA0000);
    for (int i = 0; i < 65536; i += 97)
      window[i] = static_cast<uint8_t>(i + m.w.cx + MachineFrameCount());
    WaitSnow();
  }
  return ReadFile(OutputPath("a.png")) + ReadFile(OutputPath("b.raw"));
}

TEST_F(ScriptTest, SameScriptTwiceGivesIdenticalScreenshots) {
  const std::string script = "move 10 20\nwait 3\nshot " + OutputPath("a.png") +
                             "\nclick left 300 200\nshot " + OutputPath("b.raw") + "\n";
  const std::string first = RunAndShoot(script);
  std::remove(OutputPath("a.png").c_str());
  const std::string second = RunAndShoot(script);
  EXPECT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
  const std::string raw = ReadFile(OutputPath("b.raw"));
  ASSERT_EQ(raw.size(), 307200u + 768u);
  EXPECT_EQ(static_cast<uint8_t>(raw[307200 + 3]), (3 * 7) & 0x3F);
  EXPECT_EQ(first.compare(1, 3, "PNG"), 0);
}

TEST_F(ScriptTest, ProgramStillRunningAfterTheScriptEndsExitsThree) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Start("wait 2\n");
        for (;;) WaitSnow();
      },
      ::testing::ExitedWithCode(3), "script ended, program still running");
}

}  // namespace
