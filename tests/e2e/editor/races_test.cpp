// The real editor while another program keeps replacing its tile group file: whatever
// the prompt found is what the editor uses, so the start never ends in an error; a
// moment that found the damaged file only asks again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "session.h"

namespace {

TEST(Races, TileGroupReplacedDuringTheStart) {
  Session s("tile-group-race");
  s.Write("GOOD", DataFile("SAMPLE.TIL"));
  s.Write("BAD", Bytes(300, 0xEE));
  // Three tries at the prompt, then leave: one that finds the good file is enough.
  for (int i = 0; i < 3; i++) s.StartWith("R.TIL");
  s.Exit();
  std::atomic<bool> done{false};
  std::thread flipper([&] {
    const std::string dir = s.dir + "/";
    for (int i = 0; !done.load(); i++) {
      link((dir + (i % 2 ? "BAD" : "GOOD")).c_str(), (dir + "next").c_str());
      std::rename((dir + "next").c_str(), (dir + "R.TIL").c_str());
    }
  });
  int started = 0;
  for (int run = 0; run < 25; run++) {
    const int status = s.Run();
    EXPECT_TRUE(status == 0 || status == 3)
        << "run " << run << ": status " << status << ", " << s.err;
    started += status == 0;
  }
  done = true;
  flipper.join();
  EXPECT_GT(started, 0);
}

}  // namespace
