// The input script: read and checked as a whole before the program starts, then run at
// the program's polls, command by command, with `wait` holding the rest back for a
// number of display frames.
#include "platform/script/script.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "platform/hostfs/printable.h"
#include "platform/machine/exit.h"
#include "platform/machine/host.h"
#include "platform/machine/hostlink.h"

namespace {

constexpr size_t kMaxLine = 4096;
constexpr uint64_t kFramesAfterEnd = 300;

enum class Op : uint8_t { Move, Down, Up, Type, Scan, Wait, Shot, Host };

struct ScriptCommand {
  Op op;
  int a, b;             // Move: X, Y; Down/Up: button; Scan: byte; Wait: frames;
                        // Host: the HostRequest
  size_t text, length;  // Type: keys; Shot: file name (NUL-terminated) in the pool
};

struct Script {
  bool loaded;
  size_t next;
  bool waiting;
  uint64_t wait_until_frame;
  bool finished;
  uint64_t finished_frame;
};

// As long as the script needs: a long session is as good a script as a short one.
std::vector<ScriptCommand> g_commands;
std::vector<char> g_text;
Script g_script;

struct Parser {
  const char* path;
  int line;
  char* error;
  size_t size;
};

// Messages show the script's name and words with PrintableText: a line of a script must
// not reach the terminal as it stands.
bool Fail(Parser& p, const char* what, const char* word) {
  char path[1024], shown[256];
  std::snprintf(p.error, p.size, "%s:%d: %s '%s'", PrintableText(p.path, path, sizeof path), p.line,
                what, PrintableText(word, shown, sizeof shown));
  return false;
}

bool FailFile(const char* path, const char* what, char* error, size_t size) {
  char shown[1024];
  std::snprintf(error, size, "%s: %s", PrintableText(path, shown, sizeof shown), what);
  return false;
}

bool Add(const ScriptCommand& c) {
  g_commands.push_back(c);
  return true;
}

bool Integer(const char* word, long low, long high, int base, int* out) {
  if (!word || !*word) return false;
  char* end = nullptr;
  const long v = std::strtol(word, &end, base);
  if (*end || v < low || v > high) return false;
  *out = static_cast<int>(v);
  return true;
}

int Button(const char* word) {
  if (word && std::strcmp(word, "left") == 0) return 0;
  if (word && std::strcmp(word, "right") == 0) return 1;
  return -1;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of `type` with its escapes resolved, into the pool.
bool AddText(Parser& p, Op op, const char* text, bool escapes) {
  ScriptCommand c{op, 0, 0, g_text.size(), 0};
  for (const char* s = text; *s; ++s) {
    char ch = *s;
    if (escapes && ch == '\\') {
      const char e = *++s;
      if (e == 'r') ch = 13;
      else if (e == 'b') ch = 8;
      else if (e == 'e') ch = 27;
      else if (e == 's') ch = ' ';
      else if (e == '\\') ch = '\\';
      else if (e == 'x' && HexDigit(s[1]) >= 0 && HexDigit(s[2]) >= 0) {
        ch = static_cast<char>(HexDigit(s[1]) * 16 + HexDigit(s[2]));
        s += 2;
      } else {
        return Fail(p, "bad escape in", text);
      }
    }
    g_text.push_back(ch);
    ++c.length;
  }
  g_text.push_back('\0');
  return Add(c);
}

bool ParseLine(Parser& p, char* line) {
  size_t n = std::strlen(line);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
  char* s = line;
  while (*s == ' ' || *s == '\t') ++s;
  if (!*s || *s == '#') return true;
  char* rest = std::strchr(s, ' ');
  if (rest) *rest++ = '\0';
  else rest = s + std::strlen(s);
  const char* name = s;
  if (std::strcmp(name, "type") == 0) return AddText(p, Op::Type, rest, true);
  if (std::strcmp(name, "shot") == 0) {
    while (*rest == ' ') ++rest;
    if (!*rest) return Fail(p, "missing file name for", name);
    return AddText(p, Op::Shot, rest, false);
  }
  char* words[4] = {};
  int count = 0;
  for (char* w = std::strtok(rest, " \t"); w; w = std::strtok(nullptr, " \t")) {
    if (count == 4) return Fail(p, "too many words for", name);
    words[count++] = w;
  }
  int x = 0, y = 0, v = 0;
  const int button = Button(words[0]);
  if (std::strcmp(name, "move") == 0) {
    if (count != 2 || !Integer(words[0], -32768, 32767, 10, &x) ||
        !Integer(words[1], -32768, 32767, 10, &y))
      return Fail(p, "expected X Y after", name);
    return Add({Op::Move, x, y, 0, 0});
  }
  if (std::strcmp(name, "down") == 0 || std::strcmp(name, "up") == 0) {
    if (count != 1 || button < 0) return Fail(p, "expected left or right after", name);
    return Add({name[0] == 'd' ? Op::Down : Op::Up, button, 0, 0, 0});
  }
  if (std::strcmp(name, "click") == 0) {
    if (count != 3 || button < 0 || !Integer(words[1], -32768, 32767, 10, &x) ||
        !Integer(words[2], -32768, 32767, 10, &y))
      return Fail(p, "expected left or right, X and Y after", name);
    return Add({Op::Move, x, y, 0, 0}) && Add({Op::Wait, 1, 0, 0, 0}) &&
           Add({Op::Down, button, 0, 0, 0}) && Add({Op::Wait, 1, 0, 0, 0}) &&
           Add({Op::Up, button, 0, 0, 0}) && Add({Op::Wait, 1, 0, 0, 0});
  }
  if (std::strcmp(name, "scan") == 0) {
    if (count != 1 || std::strlen(words[0]) > 2 || !Integer(words[0], 0, 255, 16, &v))
      return Fail(p, "expected a hex byte after", name);
    return Add({Op::Scan, v, 0, 0, 0});
  }
  if (std::strcmp(name, "wait") == 0) {
    if (count != 1 || !Integer(words[0], 0, 100000000, 10, &v))
      return Fail(p, "expected a frame count after", name);
    return Add({Op::Wait, v, 0, 0, 0});
  }
  if (std::strcmp(name, "host") == 0) {
    const char* what = words[0] ? words[0] : "";
    if (count == 1 && std::strcmp(what, "undo") == 0)
      return Add({Op::Host, int(HostRequest::Undo), 0, 0, 0});
    if (count == 1 && std::strcmp(what, "redo") == 0)
      return Add({Op::Host, int(HostRequest::Redo), 0, 0, 0});
    if (count == 1 && std::strcmp(what, "play") == 0)
      return Add({Op::Host, int(HostRequest::Play), 0, 0, 0});
    return Fail(p, "expected undo, redo or play after", name);
  }
  return Fail(p, "unknown command", name);
}

void Run(const ScriptCommand& c) {
  switch (c.op) {
    case Op::Move: FeedMousePixel(c.a, c.b); break;
    case Op::Down: FeedMouseButton(c.a, true); break;
    case Op::Up: FeedMouseButton(c.a, false); break;
    case Op::Scan: FeedKeyboardByte(static_cast<uint8_t>(c.a)); break;
    case Op::Host: HostPostRequest(static_cast<HostRequest>(c.a)); break;
    case Op::Type:
      for (size_t i = 0; i < c.length; ++i)
        FeedConsoleKey(static_cast<uint8_t>(g_text[c.text + i]));
      break;
    case Op::Shot:
      if (!WriteScreenshot(&g_text[c.text])) {
        char shown[1024];
        PrintableText(&g_text[c.text], shown, sizeof shown);
        std::fprintf(stderr, "cannot write screenshot %s\n", shown);
      }
      break;
    case Op::Wait:
      g_script.waiting = true;
      g_script.wait_until_frame = MachineFrameCount() + static_cast<uint64_t>(c.a);
      break;
  }
}

enum class LineRead { End, Text, TooLong, Nul };

// Reads one line, up to its '\n', into `line` (NUL-terminated, without the '\n'). Only a
// '\n' ends a line, so the count of lines read is the line number in the file. A line
// longer than kMaxLine is reported as soon as its end is found missing, without reading
// on (a file with no line ends would otherwise be read to its end, however far); so is a
// NUL byte, which would otherwise cut the line short without a word.
LineRead ReadLine(FILE* file, char* line) {
  size_t n = 0;
  bool nul = false;
  int c = std::getc(file);
  if (c == EOF) return LineRead::End;
  for (; c != EOF && c != '\n'; c = std::getc(file)) {
    if (n == kMaxLine) return LineRead::TooLong;
    if (c == 0) nul = true;
    line[n++] = static_cast<char>(c);
  }
  line[n] = '\0';
  return nul ? LineRead::Nul : LineRead::Text;
}

// The script for reading: only a regular file, opened without waiting on whatever else
// stands at the name (a FIFO would hold the open, a device would never end).
FILE* OpenScript(const char* path, char* error, size_t size) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    FailFile(path, "cannot read the script", error, size);
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    FailFile(path, "the script is not a regular file", error, size);
    return nullptr;
  }
  FILE* file = fdopen(fd, "rb");
  if (!file) {
    close(fd);
    FailFile(path, "cannot read the script", error, size);
  }
  return file;
}

}  // namespace

bool ScriptLoad(const char* path, char* error, size_t size) {
  MachineAtReset(ScriptUnload);  // a script belongs to one run of the machine
  ScriptUnload();
  FILE* file = OpenScript(path, error, size);
  if (!file) return false;
  Parser p{path, 0, error, size};
  static char line[kMaxLine + 1];
  bool ok = true;
  for (LineRead got; ok && (got = ReadLine(file, line)) != LineRead::End;) {
    ++p.line;
    if (got == LineRead::TooLong) ok = Fail(p, "line too long, starting", "...");
    else if (got == LineRead::Nul) ok = Fail(p, "NUL byte in line, starting", line);
    else ok = ParseLine(p, line);
  }
  if (ok && std::ferror(file)) ok = FailFile(path, "cannot read the script", error, size);
  std::fclose(file);
  if (!ok) {
    ScriptUnload();
    return false;
  }
  g_script.loaded = true;
  return true;
}

void ScriptPoll() {
  if (!g_script.loaded) return;
  const uint64_t frame = MachineFrameCount();
  for (;;) {
    if (g_script.waiting) {
      // The commands after a wait run from the poll after the one that ends it.
      if (frame >= g_script.wait_until_frame) g_script.waiting = false;
      return;
    }
    if (g_script.next < g_commands.size()) {
      Run(g_commands[g_script.next++]);
      continue;
    }
    if (!g_script.finished) {
      g_script.finished = true;
      g_script.finished_frame = frame;
    }
    if (frame >= g_script.finished_frame + kFramesAfterEnd) {
      std::fputs("script ended, program still running\n", stderr);
      MachineExit(3);
    }
    return;
  }
}

bool ScriptFinished() {
  return g_script.loaded && !g_script.waiting && g_script.next == g_commands.size();
}

void ScriptUnload() {
  g_script = Script{};
  std::vector<ScriptCommand>().swap(g_commands);
  std::vector<char>().swap(g_text);
}
