// The same script in a window (SDL2 under Xvfb, replayed in real time) and headless gives
// the same frames: taps and walks into walls, whose ends do not depend on the host's speed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "play/play.h"
#include "tests/e2e/play/play_run.h"

namespace {

struct Xvfb {
  std::string dir, display;
  int pid = 0;
  explicit Xvfb(const std::string& folder) : dir(folder) {
    const std::string start = "Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>'" + dir +
                              "/display' 2>'" + dir + "/xvfb.txt' & echo $! >'" + dir +
                              "/xvfb.pid'";
    if (std::system(start.c_str()) != 0) return;
    for (int i = 0; i < 100 && display.empty(); i++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::ifstream(dir + "/display") >> display;
    }
    std::ifstream(dir + "/xvfb.pid") >> pid;
  }
  ~Xvfb() {
    if (pid > 0) kill(pid, SIGTERM);
  }
};

std::string Tap(const char* code, const char* release) {
  return std::string("scan E0\nscan ") + code + "\nwait 1\nscan E0\nscan " + release +
         "\nwait 30\n";
}

TEST(PlayWindow, SameFramesAsHeadless) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
  PlayDir d("window");
  TestMap map = MakeTestMap(50, 40);
  for (int y = 0; y < 40; y++) map.At(26, y).Galsu = 1;
  std::string script = "wait 250\nshot 0.raw\n";
  const char* taps[][2] = {{"4D", "CD"}, {"50", "D0"}, {"4B", "CB"}, {"48", "C8"}, {"4B", "CB"}};
  int shots = 1;
  for (const auto& t : taps)
    script += Tap(t[0], t[1]) + "shot " + std::to_string(shots++) + ".raw\n";
  // Right held until long after the wall stops it, and night.
  script += "scan 4D\nwait 300\nscan CD\nwait 30\nshot " + std::to_string(shots++) + ".raw\n";
  script += "scan 31\nscan B1\nwait 30\nshot " + std::to_string(shots++) + ".raw\n";
  script += "scan 01\nwait 1\nscan 81\nwait 200\n";
  for (const char* run : {"h", "w"}) {
    std::filesystem::create_directories(d.Path(run));
    for (const char* f : {"STAND.PAL", "HFONT.FNT", "EFONT.FNT", "T.TIL"})
      std::filesystem::copy_file(d.Path(f), d.Path(std::string(run) + "/" + f));
    d.Write(std::string(run) + "/W.MAP", MapFileOf(map, "T.TIL"));
    std::ofstream(d.Path(std::string(run) + "/script.txt")) << script;
  }
  const std::string play = std::string("'") + TARNEK_PLAY + "' W.MAP";
  ProgramRun r = RunProgram(d.Path("h"), "TARNEK_VIDEO=headless TARNEK_SCRIPT=script.txt", play);
  ASSERT_EQ(r.status, 0) << r.err;
  Xvfb x(d.dir);
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  // SDL and the X libraries keep some memory to the end; that is not ours to find.
  r = RunProgram(d.Path("w"),
                 "DISPLAY=:" + x.display + " TARNEK_SCRIPT=script.txt ASAN_OPTIONS=detect_leaks=0",
                 play);
  ASSERT_EQ(r.status, 0) << r.err;
  for (int i = 0; i < shots; i++) {
    const std::string name = std::to_string(i) + ".raw";
    const Bytes h = ReadBytes(d.Path("h/" + name)), w = ReadBytes(d.Path("w/" + name));
    ASSERT_EQ(h.size(), size_t(kScreen + 768)) << name;
    EXPECT_TRUE(h == w) << name << " differs between the window and headless";
  }
}

}  // namespace

namespace {

bool WaitForFile(const std::string& path, int seconds) {
  for (int i = 0; i < seconds * 10; i++) {
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) == size_t(kScreen + 768))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// F5 pressed in the editor's real window: the walk starts in the middle of the view, a key
// moves the walker, Escape gives the editor back as it was. The script only takes the
// pictures; the keys come from the X server, each sent once the picture before it exists.
TEST(PlayWindow, F5InTheEditorsWindow) {
  if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no Xvfb or xdotool";
  PlayDir d("f5-window");
  TestMap map = MakeTestMap(60, 45);
  map.At(20, 10).Galsu = 1;  // the view's middle: the walk starts above it, on (20, 9)
  d.Write("F5.MAP", MapFileOf(map, "T.TIL"));
  std::ofstream(d.Path("script.txt")) << "wait 180\nshot before.raw\nwait 300\nshot play.raw\n"
                                         "wait 60\nshot step.raw\nwait 300\nshot after.raw\n"
                                         "wait 6000\n";
  Xvfb x(d.dir);
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  const std::string env = "DISPLAY=:" + x.display;
  const std::string run = "cd '" + d.dir + "' && " + env +
                          " TARNEK_SCRIPT=script.txt ASAN_OPTIONS=detect_leaks=0 '" +
                          TARNEK_BINARY + "' F5.MAP >stdout.txt 2>stderr.txt; echo $? >status.txt";
  ASSERT_EQ(std::system(("(" + run + ") &").c_str()), 0);
  auto key = [&](const char* name) {
    const std::string command = env +
                                " sh -c 'w=$(xdotool search --sync --name TARNEK10 | head -1) && "
                                "xdotool windowfocus --sync $w && xdotool key " +
                                name + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << name;
  };
  ASSERT_TRUE(WaitForFile(d.Path("before.raw"), 60));
  key("F5");
  ASSERT_TRUE(WaitForFile(d.Path("play.raw"), 60));
  // Nothing was changed, so only F5 wrote the map to the autosave file.
  EXPECT_EQ(ReadBytes(d.Path("AUTOSAVE.MAP")), ReadBytes(d.Path("F5.MAP")));
  key("Right");
  ASSERT_TRUE(WaitForFile(d.Path("step.raw"), 60));
  key("Escape");
  ASSERT_TRUE(WaitForFile(d.Path("after.raw"), 60));
  // The exit button.
  EXPECT_EQ(std::system((env + " sh -c 'w=$(xdotool search --name TARNEK10 | head -1) && "
                               "xdotool mousemove --window $w 320 330 && sleep 0.3 && "
                               "xdotool mousedown 1 && sleep 0.3 && xdotool mouseup 1'")
                            .c_str()),
            0);
  for (int i = 0; i < 100 && !std::filesystem::exists(d.Path("status.txt")); i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const Bytes err = ReadBytes(d.Path("stderr.txt"));
  EXPECT_EQ(ReadBytes(d.Path("status.txt")), Bytes({'0', '\n'}))
      << std::string(err.begin(), err.end());

  const Screen before = d.Shot("before.raw"), play = d.Shot("play.raw"), step = d.Shot("step.raw"),
               after = d.Shot("after.raw");
  EXPECT_EQ(
      FirstDifferentRow(play.indices, ExpectedScreen(d, "F5.MAP", map, 20, 9, PLAY_WALKER), 0, kH),
      -1);
  EXPECT_EQ(
      FirstDifferentRow(step.indices, ExpectedScreen(d, "F5.MAP", map, 21, 9, PLAY_WALKER), 0, kH),
      -1);
  EXPECT_TRUE(after.indices == before.indices) << "the editor's screen";
  EXPECT_TRUE(after.dac == before.dac) << "the editor's palette";
}

}  // namespace
