// End-to-end tests: running one of the project's real programs as a user would, through
// the shell, and reading back what it wrote.
#pragma once
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The whole file; empty when it is missing.
inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct ProgramRun {
  int status;            // exit status, -1 when the program did not exit by itself
  std::string out, err;  // what it wrote to standard output and standard error
};

// Runs `command` (a program and its arguments) in folder `dir` with `environment` put in
// front of it ("TARNEK_VIDEO=headless TARNEK_SCRIPT=script.txt"), no standard input, and
// its output kept in dir/stdout.txt and dir/stderr.txt.
inline ProgramRun RunProgram(const std::string& dir, const std::string& environment,
                             const std::string& command) {
  const std::string line = "cd '" + dir + "' && env -u DISPLAY " + environment + " " + command +
                           " >stdout.txt 2>stderr.txt </dev/null";
  const int raw = std::system(line.c_str());
  const Bytes out = ReadBytes(dir + "/stdout.txt"), err = ReadBytes(dir + "/stderr.txt");
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(out.begin(), out.end()),
          std::string(err.begin(), err.end())};
}
