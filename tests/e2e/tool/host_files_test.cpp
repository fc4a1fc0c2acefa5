// tarnek-tool and the editor on one host-file layer (platform/hostfs): of case twins both
// take the same file, both refuse another user's link in a shared folder, both keep a
// file's permission bits. And the tool's own writes: never through a link planted at a
// temporary name, a file-size limit a clean refusal, a map's tile group name that leaves
// its folder refused with the reason.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "tests/e2e/editor/session.h"
#include "tests/e2e/tool/tool_run.h"
#include "tool/mapdata.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kOther = 65533, kUser = 65534;

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs argv in `dir` as a child that `prepare` readies first (after fork, before exec),
// stderr into dir/stderr.txt; its exit status, or 128 + the signal that ended it.
int RunChild(
    const std::string& dir, std::vector<std::string> argv,
    const std::function<void()>& prepare = [] {}) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(99);
    freopen("/dev/null", "w", stdout);
    freopen("stderr.txt", "w", stderr);
    prepare();
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(98);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void BecomeUser() {
  if (setgroups(0, nullptr) != 0 || setresgid(kUser, kUser, kUser) != 0 ||
      setresuid(kUser, kUser, kUser) != 0)
    _exit(97);
}

// Whether the user BecomeUser switches to can run the program at path (a build in a
// private folder, such as one made by mktemp -d, is out of its reach).
bool UserCanRun(const char* path) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    BecomeUser();
    _exit(access(path, X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Leftovers(const std::string& dir, const std::vector<std::string>& known) {
  std::string found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename();
    if (std::find(known.begin(), known.end(), name) == known.end()) found += name + " ";
  }
  return found;
}

// SAMPLE.TIL with colour 0 changed, so that a map's saved palette tells which was used.
Bytes Recoloured(uint8_t red) {
  Bytes b = DataFile("SAMPLE.TIL");
  b[42] = red;
  return b;
}

// Three files the map's name SAMPLE.TIL may stand for: the exact one damaged, then
// Sample.til and sample.til (byte order). The editor takes the first usable one; so must
// the tool, for the same tiles.
TEST(HostFiles, EditorAndToolTakeTheSameCaseTwin) {
  Session s("hostfiles-twins");
  Bytes damaged = DataFile("SAMPLE.TIL");
  damaged.resize(1000);
  s.Write("SAMPLE.TIL", damaged);
  s.Write("Sample.til", Recoloured(11));
  s.Write("sample.til", Recoloured(22));
  s.Write("M.MAP", NewMap(40, 30).bytes);
  s.Line("wait 3");
  s.Click("left", 300, 345).Line("type OUT.MAP\\r").Line("wait 2");
  s.Exit();
  ASSERT_EQ(s.Run("", "M.MAP"), 0) << s.err;
  const MapData saved = LoadMap(s.dir + "/OUT.MAP");
  EXPECT_EQ(saved.header.PaletteData[0][0], 11) << "the editor took another file";

  const ProgramRun info =
      RunProgram(s.dir, "", std::string("'") + TARNEK_TOOL + "' info --json M.MAP");
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("\"tile_group_file\": \"./Sample.til\""), std::string::npos) << info.out;
  const ProgramRun render =
      RunProgram(s.dir, "", std::string("'") + TARNEK_TOOL + "' render M.MAP OUT.png");
  EXPECT_EQ(render.status, 0) << render.err;
}

// Both refuse to write through another user's link in a shared folder (sticky, writable
// by all), and follow the user's own. Needs root to act as three users.
TEST(HostFiles, EditorAndToolRefuseTheSameLinks) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as three users";
  if (!UserCanRun(TARNEK_BINARY) || !UserCanRun(TARNEK_TOOL))
    GTEST_SKIP() << "another user cannot reach this build's programs (a private folder)";
  Session s("hostfiles-links");
  chmod(s.dir.c_str(), 0755);
  fs::create_directories(s.dir + "/victim");
  fs::create_directories(s.dir + "/shared");
  chmod((s.dir + "/shared").c_str(), 01777);
  for (const char* name : {"victim/E.MAP", "victim/TOOL.PNG"}) {
    s.Write(name, Bytes(50, 'v'));
    ASSERT_EQ(chown((s.dir + "/" + name).c_str(), kUser, kUser), 0);
  }
  ASSERT_EQ(chown((s.dir + "/victim").c_str(), kUser, kUser), 0);
  for (const char* link : {"E.MAP", "TOOL.PNG"}) {
    const std::string at = s.dir + "/shared/" + link;
    symlink((s.dir + "/victim/" + link).c_str(), at.c_str());
    ASSERT_EQ(lchown(at.c_str(), kOther, kOther), 0);
  }
  s.StartWith().Click("left", 300, 345).Line("type SHARED\\\\E.MAP\\r").Line("wait 2");
  s.Line("shot shared/shot.raw").Line("type \\r").Line("wait 2").Exit();
  std::ofstream(s.dir + "/script.txt") << s.script;
  const int editor = RunChild(s.dir, {TARNEK_BINARY}, [] {
    BecomeUser();
    setenv("TARNEK_VIDEO", "headless", 1);
    setenv("TARNEK_SCRIPT", "script.txt", 1);
    setenv("TARNEK_BACKUP", "1", 1);
  });
  ASSERT_NE(editor, 97) << "cannot switch users";
  EXPECT_EQ(editor, 0);
  EXPECT_GT(s.ReadShot("shared/shot.raw").Ink(242, 240, 398, 263), 0) << "no message";
  const int tool = RunChild(s.dir, {TARNEK_TOOL, "tiles-to-png", "SAMPLE.TIL", "shared/TOOL.PNG"},
                            [] { BecomeUser(); });
  EXPECT_EQ(tool, 1) << "the tool wrote through the link";
  for (const char* name : {"victim/E.MAP", "victim/TOOL.PNG"})
    EXPECT_EQ(s.File(name), Bytes(50, 'v')) << name;
  EXPECT_EQ(Leftovers(s.dir + "/victim", {"E.MAP", "TOOL.PNG"}), "");
  EXPECT_EQ(Leftovers(s.dir + "/shared", {"E.MAP", "TOOL.PNG", "shot.raw"}), "");
}

// A map saved over a 0600 file (its backup too) and a tool's rewrite of a 0600 file: the
// files stay 0600.
TEST(HostFiles, EditorAndToolKeepTheModes) {
  Session s("hostfiles-modes");
  s.Write("OWN.MAP", NewMap(40, 30).bytes);
  s.Write("OWN.PNG", Bytes(10, 'p'));
  chmod((s.dir + "/OWN.MAP").c_str(), 0600);
  chmod((s.dir + "/OWN.PNG").c_str(), 0600);
  s.StartWith().Click("left", 94, 350).Click("left", 24, 24);
  s.Click("left", 300, 345).Line("type OWN.MAP\\r").Line("wait 2").Exit();
  ASSERT_EQ(s.Run("TARNEK_BACKUP=1"), 0) << s.err;
  EXPECT_EQ(ModeOf(s.dir + "/OWN.MAP"), 0600u);
  EXPECT_EQ(ModeOf(s.dir + "/OWN.BAK"), 0600u) << "the backup of a private map made readable";
  EXPECT_EQ(s.File("OWN.BAK"), NewMap(40, 30).bytes);
  const ProgramRun run =
      RunProgram(s.dir, "", std::string("'") + TARNEK_TOOL + "' tiles-to-png SAMPLE.TIL OWN.PNG");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ModeOf(s.dir + "/OWN.PNG"), 0600u);
  EXPECT_NE(s.File("OWN.PNG"), Bytes(10, 'p'));
}

// A link planted where the tool once put its temporary file (OUT.tmp-PID, the pid known
// before the tool starts) is not written through.
TEST(HostFiles, ToolWritesThroughNoPlantedLink) {
  ToolDir d("planted");
  d.CopyData("SAMPLE.TIL");
  d.CopyData("STAND.PAL");
  d.Write("victim.txt", Bytes(20, 'v'));
  const std::string victim = d.Path("victim.txt");
  const int status = RunChild(d.dir, {TARNEK_TOOL, "tiles-to-png", "SAMPLE.TIL", "OUT.png"}, [&] {
    symlink(victim.c_str(), ("OUT.png.tmp-" + std::to_string(getpid())).c_str());
  });
  EXPECT_EQ(status, 0) << d.Text("stderr.txt");
  EXPECT_EQ(ReadBytes(victim), Bytes(20, 'v'));
  EXPECT_FALSE(fs::is_symlink(d.Path("OUT.png")));
}

// Under a file-size limit the tool says why in one line and exits 1 (not killed by
// SIGXFSZ), leaving no temporary file and the old output as it was.
TEST(HostFiles, ToolUnderAFileSizeLimitRefusesCleanly) {
  ToolDir d("fsize");
  d.CopyData("SAMPLE.TIL");
  d.CopyData("STAND.PAL");
  d.Write("OUT.png", Bytes(10, 'o'));
  const int status = RunChild(d.dir, {TARNEK_TOOL, "tiles-to-png", "SAMPLE.TIL", "OUT.png"}, [] {
    const rlimit limit{2000, 2000};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(status, 1) << d.Text("stderr.txt");
  EXPECT_EQ(Lines(d.Text("stderr.txt")), 1) << d.Text("stderr.txt");
  EXPECT_EQ(ReadBytes(d.Path("OUT.png")), Bytes(10, 'o'));
  EXPECT_EQ(Leftovers(d.dir, {"SAMPLE.TIL", "STAND.PAL", "OUT.png", "stderr.txt"}), "");
}

// A map whose tile group name leaves its folder: refused with the reason unless
// --allow-outside, as the editor's load refuses it unless its setting allows it.
TEST(HostFiles, ToolRefusesTileGroupNamesThatLeaveTheFolder) {
  ToolDir d("outside");
  fs::create_directories(d.Path("maps"));
  d.CopyData("SAMPLE.TIL", "UP.TIL");
  d.CopyData("STAND.PAL");
  d.Write("maps/M.MAP", NewMap(40, 30, "../UP.TIL").bytes);
  ProgramRun run = d.Tool("render maps/M.MAP OUT.png");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(Lines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("leaves its folder"), std::string::npos) << run.err;
  EXPECT_FALSE(d.Exists("OUT.png"));
  run = d.Tool("render maps/M.MAP OUT.png --allow-outside");
  EXPECT_EQ(run.status, 0) << run.err;
  run = d.Tool("render maps/M.MAP OUT.png --tiles UP.TIL");
  EXPECT_EQ(run.status, 0) << "a tile group given by the user: " << run.err;
}

}  // namespace
