// The real editor killed while it saves a 150x150 map over and over, once per round, with
// backups and autosave on, and two sessions at once in one folder: the maps, their
// NAME.BAK and every autosave file on disk are always an old state or a whole new one; a
// signal the program can catch leaves no temporary file at all, SIGKILL none that
// outlives the next save into the folder. A kill is sent only once a program has a
// temporary file open (seen in /proc), after a varied further delay. Rounds:
// TARNEK_KILL_ROUNDS SIGKILLs and TARNEK_SIGNAL_ROUNDS of each catchable signal (a few by
// default; scripts/kill-rounds runs the full count).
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
#include <fstream>
#include <random>
#include <thread>

#include "session.h"

namespace {

int Rounds(const char* variable, int fallback) {
  const char* value = std::getenv(variable);
  return value && *value ? std::atoi(value) : fallback;
}

// Two different 150x150 maps of SAMPLE.TIL's colours, so that saving a loaded one gives
// its bytes back; `painted` cells (1, 1) and then (2, 1) of layer 0 painted with tile 5,
// as Paint does.
Bytes BigMap(int seed, int painted = 0) {
  MapImage m = NewMap(150, 150);
  for (int x = 0; x < 150; x++)
    for (int y = 0; y < 150; y++)
      m.SetTile(x, y, (x + y) % 2, uint16_t((x * 7 + y * 3 + seed) % 150));
  for (int cell = 1; cell <= painted; cell++) m.SetTile(cell, 1, 0, 5);
  return m.bytes;
}

// Paints tile 5 into cell (cell_x, 1).
void Paint(Session& s, int cell_x) { s.Click("left", 94, 350).Click("left", 16 * cell_x + 8, 24); }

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

pid_t Start(const Session& s, const char* script) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (chdir(s.dir.c_str()) != 0) _exit(99);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    setenv("TARNEK_VIDEO", "headless", 1);
    setenv("TARNEK_SCRIPT", script, 1);
    setenv("TARNEK_CLASSIC", "0", 1);
    setenv("TARNEK_BACKUP", "1", 1);
    setenv("TARNEK_AUTOSAVE", "600", 1);  // on: written before loads and at signals
    unsetenv("DISPLAY");
    execl(TARNEK_BINARY, TARNEK_BINARY, nullptr);
    _exit(98);
  }
  return pid;
}

struct Figures {
  int rounds = 0, in_save = 0, old_file = 0, new_file = 0, left_at_once = 0, whole_files = 0;
};

// Every state a file of the round may hold: the maps as loaded, painted once (as saved)
// and twice (as autosaved).
bool WholeState(const Bytes& file) {
  static const Bytes states[] = {BigMap(1),    BigMap(2),    BigMap(1, 1),
                                 BigMap(2, 1), BigMap(1, 2), BigMap(2, 2)};
  for (const Bytes& state : states)
    if (file == state) return true;
  return false;
}

// The files a session may write in the round: its map, the map's backup, the autosave
// files of both sessions and their backups.
const char* const kRoundFiles[] = {"T.MAP",        "T.BAK",        "U.MAP",        "U.BAK",
                                   "AUTOSAVE.MAP", "AUTOSAVE.BAK", "AUTOSAV1.MAP", "AUTOSAV1.BAK"};

// One session's script: loads alternating the two maps, the first of them the one its
// map does not hold; after each load a painted cell saved over its map (the old one
// kept as its .BAK), then a second one left unsaved for the next load to autosave.
std::string RoundScript(Session& s, const char* target, bool a_first) {
  s.script.clear();
  s.StartWith();
  for (int i = 0; i < 100; i++) {
    LoadFrom(s, (i % 2 == 0) == a_first ? "A.MAP" : "B.MAP");
    Paint(s, 1);
    SaveAs(s, target);
    Paint(s, 2);
  }
  return s.script;
}

void KillRounds(int sig, int rounds, int sessions, Figures& f) {
  Session s(std::string("kill-") + std::to_string(sig) + "-" + std::to_string(sessions));
  const Bytes a = BigMap(1), b = BigMap(2);
  s.Write("A.MAP", a);
  s.Write("B.MAP", b);
  s.Write("T.MAP", a);
  s.Write("U.MAP", b);
  Session next("kill-next");
  next.dir = s.dir;  // the same folder: one more save into it
  next.StartWith();
  SaveAs(next, "NEXT.MAP");
  next.Exit();
  const std::string next_script = next.script;
  std::mt19937 random(unsigned(sig) * 7919u + unsigned(sessions));
  for (int round = 0; round < rounds; round++) {
    const Bytes before = s.File("T.MAP");
    std::ofstream(s.dir + "/t.txt")
        << RoundScript(s, "T.MAP", before == b || before == BigMap(2, 1));
    std::ofstream(s.dir + "/u.txt") << RoundScript(s, "U.MAP", round % 2 == 0);
    const pid_t pid = Start(s, "t.txt");
    ASSERT_GT(pid, 0);
    const pid_t other = sessions > 1 ? Start(s, "u.txt") : -1;
    // Into the middle of a save: after the first save has begun, at a varied moment, in
    // every other round a later one (a backup, an autosave before a load, a later save).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Saving(pid, s.dir) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % (round % 2 ? 1000 : 40000)));
    if (round % 2 == 0)
      while (!Saving(pid, s.dir) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    f.in_save += Saving(pid, s.dir);
    kill(pid, sig);
    if (other > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      kill(other, sig);
    }
    for (const pid_t p : {pid, other}) {
      if (p < 0) continue;
      int status = 0;
      ASSERT_EQ(waitpid(p, &status, 0), p);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
          << "round " << round << ": status " << status;
    }
    const Bytes now = s.File("T.MAP");
    f.old_file += now == before;
    f.new_file += now != before;
    for (const char* name : kRoundFiles) {
      if (!std::filesystem::exists(s.dir + "/" + name)) continue;
      ASSERT_TRUE(WholeState(s.File(name)))
          << "round " << round << ": " << name << " of " << s.File(name).size() << " bytes";
      f.whole_files++;
    }
    ASSERT_FALSE(s.File("T.MAP").empty() || s.File("U.MAP").empty()) << "round " << round;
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
  for (const int sessions : {1, 2}) {
    for (const auto& k : kinds) {
      Figures f;
      KillRounds(k.sig, k.rounds, sessions, f);
      std::printf(
          "%d session%s %-8s rounds %4d  killed inside a save %4d  T.MAP old %4d new %4d  "
          "files whole %5d  temporary left at once %3d  after the next save 0\n",
          sessions, sessions > 1 ? "s" : " ", k.name, f.rounds, f.in_save, f.old_file, f.new_file,
          f.whole_files, f.left_at_once);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
