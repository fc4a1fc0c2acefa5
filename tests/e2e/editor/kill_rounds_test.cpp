// The real editor killed while it saves a 150x150 map over and over, once per round: the
// map on disk is always the old file or the whole new one; a signal the program can
// catch leaves nothing at all, SIGKILL nothing that outlives the next save into the
// folder. A kill is sent only once the program has a temporary file open (seen in
// /proc), after a varied further delay. Rounds: TARNEK_KILL_ROUNDS SIGKILLs and
// TARNEK_SIGNAL_ROUNDS of each catchable signal (a few by default; scripts/kill-rounds
// runs the full count).
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "session.h"

namespace {

int Rounds(const char* variable, int fallback) {
  const char* value = std::getenv(variable);
  return value && *value ? std::atoi(value) : fallback;
}

// Two different 150x150 maps of SAMPLE.TIL's colours, so that saving a loaded one gives
// its bytes back.
Bytes BigMap(int seed) {
  MapImage m = NewMap(150, 150);
  for (int x = 0; x < 150; x++)
    for (int y = 0; y < 150; y++)
      m.SetTile(x, y, (x + y) % 2, uint16_t((x * 7 + y * 3 + seed) % 150));
  return m.bytes;
}

void SaveAs(Session& s, const char* name) {
  s.Click("left", 300, 345).Line(std::string("type ") + name + "\\r").Line("wait 2");
}
void LoadFrom(Session& s, const char* name) {
  s.Click("left", 300, 365).Line(std::string("type ") + name + "\\r").Line("wait 2");
}

bool IsTemporary(const std::string& name) { return name.starts_with(".tarnek-"); }

int TemporariesIn(const std::string& dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    n += IsTemporary(e.path().filename());
  return n;
}

// True once the process has a file of the folder open that is a save's temporary file:
// unnamed ("dir/#inode (deleted)") or named.
bool Saving(pid_t pid, const std::string& dir) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* d = opendir(fds.c_str());
  if (!d) return false;
  bool saving = false;
  while (dirent* e = readdir(d)) {
    char target[4096];
    const ssize_t n = readlink((fds + "/" + e->d_name).c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    const std::string path(target, size_t(n));
    if (path.starts_with(dir + "/#") || path.starts_with(dir + "/.tarnek-")) saving = true;
  }
  closedir(d);
  return saving;
}

pid_t Start(const Session& s) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (chdir(s.dir.c_str()) != 0) _exit(99);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    setenv("TARNEK_VIDEO", "headless", 1);
    setenv("TARNEK_SCRIPT", "script.txt", 1);
    unsetenv("DISPLAY");
    execl(TARNEK_BINARY, TARNEK_BINARY, nullptr);
    _exit(98);
  }
  return pid;
}

struct Figures {
  int rounds = 0, in_save = 0, old_file = 0, new_file = 0, left_at_once = 0;
};

void KillRounds(int sig, int rounds, Figures& f) {
  Session s(std::string("kill-") + std::to_string(sig));
  const Bytes a = BigMap(1), b = BigMap(2);
  s.Write("A.MAP", a);
  s.Write("B.MAP", b);
  s.Write("T.MAP", a);
  // Saves alternating the two maps, the first of them the one T.MAP does not hold.
  const auto script = [&](bool a_first) {
    s.script.clear();
    s.StartWith();
    for (int i = 0; i < 200; i++) {
      LoadFrom(s, (i % 2 == 0) == a_first ? "A.MAP" : "B.MAP");
      SaveAs(s, "T.MAP");
    }
    std::ofstream(s.dir + "/script.txt") << s.script;
  };
  Session next("kill-next");
  next.dir = s.dir;  // the same folder: one more save into it
  next.StartWith();
  SaveAs(next, "NEXT.MAP");
  next.Exit();
  const std::string next_script = next.script;
  std::mt19937 random(unsigned(sig) * 7919u);
  for (int round = 0; round < rounds; round++) {
    const Bytes before = s.File("T.MAP");
    script(before == b);
    const pid_t pid = Start(s);
    ASSERT_GT(pid, 0);
    // Into the middle of a save: after the first save has begun, at a varied moment.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Saving(pid, s.dir) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 1000));
    f.in_save += Saving(pid, s.dir);
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
        << "round " << round << ": status " << status;
    const Bytes now = s.File("T.MAP");
    ASSERT_TRUE(now == a || now == b)
        << "round " << round << ": T.MAP of " << now.size() << " bytes";
    f.old_file += now == before;
    f.new_file += now != before;
    const int left = TemporariesIn(s.dir);
    f.left_at_once += left > 0;
    if (sig != SIGKILL) {
      ASSERT_EQ(left, 0) << "round " << round << ": signal " << sig;
    }
    next.script = next_script;
    ASSERT_EQ(next.Run(), 0) << next.err;
    ASSERT_EQ(TemporariesIn(s.dir), 0) << "round " << round << ": after the next save";
    f.rounds++;
  }
  next.dir = s.dir + "-gone";  // the folder is removed once, by s
}

TEST(KillRounds, SavesOfA150By150Map) {
  const struct {
    int sig;
    const char* name;
    int rounds;
  } kinds[] = {
      {SIGKILL, "SIGKILL", Rounds("TARNEK_KILL_ROUNDS", 12)},
      {SIGTERM, "SIGTERM", Rounds("TARNEK_SIGNAL_ROUNDS", 4)},
      {SIGINT, "SIGINT", Rounds("TARNEK_SIGNAL_ROUNDS", 4)},
      {SIGHUP, "SIGHUP", Rounds("TARNEK_SIGNAL_ROUNDS", 4)},
      {SIGQUIT, "SIGQUIT", Rounds("TARNEK_SIGNAL_ROUNDS", 4)},
      {SIGUSR1, "SIGUSR1", Rounds("TARNEK_SIGNAL_ROUNDS", 4)},
  };
  for (const auto& k : kinds) {
    Figures f;
    KillRounds(k.sig, k.rounds, f);
    std::printf(
        "%-8s rounds %4d  killed inside a save %4d  T.MAP old %4d new %4d  "
        "temporary left at once %3d  after the next save 0\n",
        k.name, f.rounds, f.in_save, f.old_file, f.new_file, f.left_at_once);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
