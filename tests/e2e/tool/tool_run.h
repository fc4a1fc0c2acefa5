// Running tarnek-tool, Tiled and tmxrasterizer in a folder of their own.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/run_program.h"

// Gives a test a scratch folder to fill with inputs, run programs in and read results from.
// Arguments name files relative to that folder, while the helpers turn the same names into full
// paths through Path. Tiled builds its private environment there on each call, and
// TemporaryFolders then inspects the tmp folder which that call made.
struct ToolDir : ScratchDir {
  explicit ToolDir(const std::string& name) : ScratchDir("tool", name) {}
  void WriteText(const std::string& name, const std::string& text) const {
    // The stream is a temporary, so the file is flushed and closed before a program can read it.
    std::ofstream(Path(name)) << text;
  }
  std::string Text(const std::string& name) const {
    const Bytes b = ReadBytes(Path(name));
    return std::string(b.begin(), b.end());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  void CopyData(const char* name, const std::string& as = "") const {
    std::filesystem::copy_file(std::string(TARNEK_DATA_DIR) + "/" + name,
                               Path(as.empty() ? name : as),
                               std::filesystem::copy_options::overwrite_existing);
  }
  ProgramRun Tool(const std::string& args) const {
    return RunProgram(dir, "", std::string("'") + TARNEK_TOOL + "' " + args);
  }
  // Tiled headless, with our extension installed in a configuration folder of its own.
  ProgramRun Tiled(const std::string& program, const std::string& args) const {
    const std::string extensions = Path("config/tiled/extensions");
    std::filesystem::create_directories(extensions);
    std::filesystem::create_directories(Path("home"));
    std::filesystem::create_directories(Path("runtime"));
    std::filesystem::create_directories(Path("tmp"));
    // The XDG specification wants the runtime folder accessible to its owner alone, whatever the
    // umask gave.
    std::filesystem::permissions(Path("runtime"), std::filesystem::perms::owner_all);
    std::filesystem::copy_file(TARNEK_EXTENSION, extensions + "/tarnek.js",
                               std::filesystem::copy_options::overwrite_existing);
    return RunProgram(dir,
                      "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR='" + Path("runtime") +
                          "' XDG_CONFIG_HOME='" + Path("config") + "' HOME='" + Path("home") +
                          "' TMPDIR='" + Path("tmp") + "' TARNEK_TOOL='" + TARNEK_TOOL + "'",
                      program + " " + args);
  }
  // Temporary folders of the extension left in Tiled's TMPDIR.
  int TemporaryFolders() const {
    int count = 0;
    // Before the first Tiled call there is no tmp folder: the error leaves the loop empty and the
    // count 0, so 0 means something only after a run.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(Path("tmp"), ignored))
      count += entry.path().filename().string().rfind("tarnek-tiled.", 0) == 0;
    return count;
  }
};

// Counts newlines, so an unterminated last line is left out: "a\nb" gives 1.
inline int Lines(const std::string& text) {
  return int(std::count(text.begin(), text.end(), '\n'));
}
