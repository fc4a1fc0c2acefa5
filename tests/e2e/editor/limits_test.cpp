// The editor under a file-size limit (prlimit --fsize): a save that would pass the limit
// is refused with the save dialog's message, as on a full disk, the program goes on and
// nothing is left in the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

#include "session.h"

namespace {

void SaveAs(Session& s, const char* name) {
  s.Click("left", 300, 345).Line(std::string("type ") + name + "\\r").Line("wait 2");
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Saves X.MAP, takes a screenshot of the message, dismisses it and leaves.
void SaveShotExit(Session& s, const std::string& shot) {
  s.StartWith();
  SaveAs(s, "X.MAP");
  s.Line("shot " + shot).Line("type \\e").Line("wait 2");
  s.Exit();
}

TEST(Limits, FileSizeLimitRefusesTheSave) {
  // The message as a save refused for another reason shows it: the name is a folder.
  Session ref("fsize-reference");
  std::filesystem::create_directory(ref.dir + "/X.MAP");
  SaveShotExit(ref, "message.raw");
  ASSERT_EQ(ref.Run(), 0) << ref.err;
  const Shot want = ref.ReadShot("message.raw");

  // The screenshot of the limited run goes through a pipe, which no file-size limit holds.
  Session s("fsize");
  ASSERT_EQ(mkfifo((s.dir + "/shot.raw").c_str(), 0600), 0);
  SaveShotExit(s, "shot.raw");
  std::ofstream(s.dir + "/script.txt") << s.script;
  const std::vector<std::string> before = Entries(s.dir);
  Bytes shot;
  std::thread reader([&] {
    std::ifstream in(s.dir + "/shot.raw", std::ios::binary);
    shot.assign(std::istreambuf_iterator<char>(in), {});
  });
  const ProgramRun run = RunProgram(s.dir, "TARNEK_VIDEO=headless TARNEK_SCRIPT=script.txt",
                                    std::string("prlimit --fsize=4096 '") + TARNEK_BINARY + "'");
  close(open((s.dir + "/shot.raw").c_str(), O_WRONLY | O_NONBLOCK));  // a reader still waiting
  reader.join();
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(shot.size(), 640u * 480 + 768);
  EXPECT_TRUE(Bytes(shot.begin(), shot.begin() + 640 * 480) == want.pixels)
      << "not the dialog's message";
  EXPECT_GT(want.Ink(244, 245, 398, 261), 0);
  std::vector<std::string> after = Entries(s.dir);
  std::erase(after, "stdout.txt");
  std::erase(after, "stderr.txt");
  EXPECT_EQ(after, before);
}

}  // namespace
