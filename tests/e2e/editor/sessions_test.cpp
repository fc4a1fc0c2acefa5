// Nothing lost when the folder is shared or goes away: two editors in one folder keep
// their autosaves apart, a killed one's work is found by the next start; a load whose
// unsaved changes cannot be kept is refused; a removed working folder is named; a save
// over a big file with backups on costs what a rename costs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "session.h"

namespace fs = std::filesystem;

namespace {

void SaveAs(Session& s, const char* name) {
  s.Click("left", 300, 345).Line(std::string("type ") + name + "\\r").Line("wait 2");
}

MapImage PaintedAt(int cell_x) {
  MapImage m = NewMap(40, 30);
  m.SetTile(cell_x, 1, 0, 5);
  return m;
}

// Paints tile 5 into cell (cell_x, 1) of the new map.
void Paint(Session& s, int cell_x) { s.Click("left", 94, 350).Click("left", 16 * cell_x + 8, 24); }

// The editor started in the background on script `name` in s.dir with the settings given
// ("NAME=VALUE" words) and extra arguments, its stderr into `name`.err.
pid_t Launch(const Session& s, const std::string& name, std::vector<std::string> settings,
             const std::vector<std::string>& args = {}) {
  std::ofstream(s.dir + "/" + name) << s.script;
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(s.dir.c_str()) != 0) _exit(99);
    freopen("/dev/null", "w", stdout);
    freopen((name + ".err").c_str(), "w", stderr);
    settings.push_back("TARNEK_VIDEO=headless");
    settings.push_back("TARNEK_SCRIPT=" + name);
    for (const std::string& v : settings) putenv(strdup(v.c_str()));
    unsetenv("DISPLAY");
    std::vector<char*> argv = {const_cast<char*>(TARNEK_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TARNEK_BINARY, argv.data());
    _exit(98);
  }
  return pid;
}

// Waits (at most 60 s) until `name` in s.dir holds `bytes`.
bool WaitForFile(const Session& s, const std::string& name, const Bytes& bytes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (s.File(name) == bytes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::string Text(const Session& s, const std::string& name) {
  const Bytes b = s.File(name);
  return std::string(b.begin(), b.end());
}

// The first session autosaves and stays; a second one in the same folder takes the next
// name and says so; the first is killed; the next start finds both sessions' work.
TEST(Sessions, TwoEditorsInOneFolderKeepTheirWorkApart) {
  Session first("two-sessions");
  first.StartWith();
  Paint(first, 1);
  first.Line("wait 100000000");  // alive until killed
  const pid_t a = Launch(first, "a.txt", {"TARNEK_CLASSIC=0", "TARNEK_AUTOSAVE=1"});
  ASSERT_TRUE(WaitForFile(first, "AUTOSAVE.MAP", PaintedAt(1).bytes)) << Text(first, "a.txt.err");

  Session second("two-sessions-second");
  second.dir = first.dir;
  second.StartWith();
  Paint(second, 2);
  second.Exit();  // with unsaved changes: its autosave file is left
  EXPECT_EQ(second.Run("TARNEK_CLASSIC=0 TARNEK_AUTOSAVE=600"), 0) << second.err;
  EXPECT_NE(second.err.find("AUTOSAVE.MAP is another live session's; this one autosaves to " +
                            first.dir + "/AUTOSAV1.MAP"),
            std::string::npos)
      << second.err;
  EXPECT_EQ(second.err.find("earlier session"), std::string::npos)
      << "the first session's live file called an earlier one's: " << second.err;
  EXPECT_EQ(first.File("AUTOSAV1.MAP"), PaintedAt(2).bytes);
  EXPECT_EQ(first.File("AUTOSAVE.MAP"), PaintedAt(1).bytes) << "the first session's work";

  kill(a, SIGKILL);
  waitpid(a, nullptr, 0);
  EXPECT_EQ(first.File("AUTOSAVE.MAP"), PaintedAt(1).bytes);

  // The next start tells of both files; it takes AUTOSAVE.MAP, no longer anyone's.
  Session next("two-sessions-next");
  next.dir = first.dir;
  next.StartWith().Exit();
  EXPECT_EQ(next.Run("TARNEK_CLASSIC=0 TARNEK_AUTOSAVE=600"), 0) << next.err;
  for (const char* name : {"/AUTOSAVE.MAP holds changes", "/AUTOSAV1.MAP holds changes"})
    EXPECT_NE(next.err.find(name), std::string::npos) << name << ": " << next.err;
  EXPECT_EQ(next.err.find("another live session"), std::string::npos) << next.err;
  EXPECT_EQ(first.File("AUTOSAVE.MAP"), PaintedAt(1).bytes) << "not this session's to remove";
  second.dir = next.dir = first.dir + "-gone";  // the folder is removed once, by first
}

// AUTOSAVE.MAP cannot be written (a link to nothing stands there): loading another map
// over unsaved changes is refused with the save dialog's message, the map stays.
TEST(Sessions, ALoadIsRefusedWhenTheUnsavedChangesCannotBeKept) {
  Session s("load-refused");
  fs::create_symlink("nowhere/AUTOSAVE.MAP", s.dir + "/AUTOSAVE.MAP");
  s.StartWith();
  Paint(s, 1);
  s.Click("left", 300, 365).Line("type SAMPLE.MAP\\r").Line("wait 2").Line("shot dialog.raw");
  s.Line("type \\r").Line("wait 2");
  SaveAs(s, "OUT.MAP");
  s.Exit();
  ASSERT_EQ(s.Run("TARNEK_CLASSIC=0 TARNEK_AUTOSAVE=600"), 0) << s.err;
  EXPECT_EQ(s.File("OUT.MAP"), PaintedAt(1).bytes) << "the load went on";
  EXPECT_NE(s.err.find("the load is refused"), std::string::npos) << s.err;
  EXPECT_GT(s.ReadShot("dialog.raw").Ink(242, 240, 398, 263), 0) << "no message in the dialog";
}

// The working folder removed while the editor runs: the message names it.
TEST(Sessions, ARemovedWorkingFolderIsNamed) {
  Session s("folder-gone");
  fs::create_directories(s.dir + "/work");
  s.Write("work/SAMPLE.TIL", DataFile("SAMPLE.TIL"));
  s.StartWith();
  Paint(s, 1);
  s.Line("wait 100000000");
  const pid_t pid =
      Launch(s, "script.txt", {"TARNEK_CLASSIC=0", "TARNEK_AUTOSAVE=600"}, {"-C", "work"});
  std::this_thread::sleep_for(std::chrono::seconds(2));  // the map painted by then
  fs::remove_all(s.dir + "/work");
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  const std::string err = Text(s, "script.txt.err");
  EXPECT_NE(
      err.find("cannot write " + s.dir + "/work/AUTOSAVE.MAP: the working folder was removed"),
      std::string::npos)
      << err;
  EXPECT_EQ(err.find("cannot write /AUTOSAVE.MAP"), std::string::npos) << err;
}

// Peak memory (KiB) of the editor saving over `name` with backups on, run in a child of
// its own so that no other run counts.
long SavePeakKiB(Session& s) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int status = s.Run("TARNEK_CLASSIC=0 TARNEK_BACKUP=1");
    rusage r;
    getrusage(RUSAGE_CHILDREN, &r);
    _exit(status != 0 ? 255 : int(std::min<long>(r.ru_maxrss / 8192, 254)));  // 8 MiB steps
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? long(WEXITSTATUS(status)) * 8192 : -1;
}

// A 1 GB map file (sparse) saved over with backups on: the old file becomes BIG.BAK
// without being read into memory.
TEST(Sessions, ABackupOfABigFileCostsWhatARenameCosts) {
  Session s("big-backup");
  { std::ofstream big(s.dir + "/BIG.MAP", std::ios::binary); }
  fs::resize_file(s.dir + "/BIG.MAP", uintmax_t(1) << 30);
  s.StartWith();
  Paint(s, 1);
  SaveAs(s, "BIG.MAP");
  s.Exit();
  const long peak = SavePeakKiB(s);
  ASSERT_GE(peak, 0) << "the save failed";
  EXPECT_LT(peak, 512 * 1024) << "peak " << peak << " KiB: the old file read whole";
  EXPECT_EQ(fs::file_size(s.dir + "/BIG.BAK"), uintmax_t(1) << 30);
  EXPECT_EQ(s.File("BIG.MAP"), PaintedAt(1).bytes);
}

}  // namespace
