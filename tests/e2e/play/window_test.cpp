// The same script in a window (SDL2 under Xvfb, replayed in real time) and headless gives
// the same frames: taps and walks into walls, whose ends do not depend on the host's speed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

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
