// Fuzz target: the input script parser. The input is the script text. ScriptLoad must take
// it or refuse it with a message that names the file and a line of it, written within the
// error buffer it was given; with a small buffer it gives the same answer, cut short.
#include <cstdio>
#include <cstring>

#include "platform/machine/host.h"
#include "platform/script/script.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

constexpr size_t kErrorBytes = 256;
constexpr size_t kSmallErrorBytes = 6;

bool g_ready;

// The message names the script file and, since the file reads, a line that is in it: the
// first number after the file name lies in 1..lines.
bool NamesLineOfFile(const char* message, const std::string& path, const uint8_t* data,
                     size_t size) {
  const char* at = std::strstr(message, path.c_str());
  if (!at) return false;
  at += path.size();
  while (*at && (*at < '0' || *at > '9')) at++;
  long line = 0;
  for (; *at >= '0' && *at <= '9' && line < 1000000000; at++) line = line * 10 + (*at - '0');
  size_t lines = 1;
  for (size_t i = 0; i + 1 < size; i++) lines += data[i] == '\n';
  return line >= 1 && size_t(line) <= lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_ready) {
    MachineReset(MachineSettings{});
    g_ready = true;
  }
  const std::string path = FuzzWrite("INPUT.TXT", data, size);
  char* error = new char[kErrorBytes];
  std::memset(error, 0, kErrorBytes);
  const bool loaded = ScriptLoad(path.c_str(), error, kErrorBytes);
  if (!loaded) {
    FuzzCheck(std::memchr(error, 0, kErrorBytes) != nullptr, "the error message has no end");
    FuzzCheck(error[0] != 0, "a refused script gives no message");
    if (!NamesLineOfFile(error, path, data, size)) {
      std::fprintf(stderr, "message: %s\n", error);
      FuzzFail("the error message names no line of the script");
    }
  }
  char* small = new char[kSmallErrorBytes];
  std::memset(small, 'x', kSmallErrorBytes);
  const bool again = ScriptLoad(path.c_str(), small, kSmallErrorBytes);
  FuzzCheck(again == loaded, "the same script loads once and not the other time");
  if (!again) {
    FuzzCheck(std::memchr(small, 0, kSmallErrorBytes) != nullptr, "a cut error message has no end");
    FuzzCheck(std::strncmp(small, error, kSmallErrorBytes - 1) == 0, "a cut error message differs");
  }
  delete[] small;
  delete[] error;
  return 0;
}
