// End-to-end tests: running one of the project's real programs as a user would, through
// the shell, and reading back what it wrote.
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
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

// A folder of one test's own below the system's temporary folder, made empty at the start
// and removed at the end: tarnek-KIND-e2e-NAME-PID.
struct ScratchDir {
  std::string dir;
  ScratchDir(const std::string& kind, const std::string& name) {
    dir = (std::filesystem::temp_directory_path() /
           ("tarnek-" + kind + "-e2e-" + name + "-" + std::to_string(getpid())))
              .string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  void Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
  }
};
