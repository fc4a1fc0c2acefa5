// Running the editor for the end-to-end tests.
#include "session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

// Both corners count, so the cursor block (244, 28) to (251, 43) is 8 x 16 pixels and gives 128
// when every one is 255.
int Shot::Ink(int x1, int y1, int x2, int y2) const {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += At(x, y) == 255;
  return n;
}

Bytes DataFile(const char* name) { return ReadBytes(std::string(TARNEK_DATA_DIR) + "/" + name); }

Bytes SampleTile(int t) {
  // Read once and kept for later calls; at() below throws for a tile past the file's end.
  static const Bytes group = DataFile("SAMPLE.TIL");
  Bytes tile(256);
  // The file holds a tile column by column, the result is row by row: for tile 1, column 2, row 3,
  // byte 438 + 256 + 32 + 3 = 729 goes to tile[50].
  for (int c = 0; c < 16; c++)
    for (int r = 0; r < 16; r++) tile[r * 16 + c] = group.at(438 + 256 * size_t(t) + c * 16 + r);
  return tile;
}

std::string OutputDir() { return TARNEK_TEST_OUTPUT; }

Session::Session(const std::string& name) {
  // The process id keeps test programs running at once apart; within one process, a second session
  // of the same name empties the first one's folder.
  dir = (fs::temp_directory_path() / ("tarnek-e2e-" + name + "-" + std::to_string(getpid())))
            .string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* file : {"STAND.PAL", "HFONT.FNT", "EFONT.FNT", "SAMPLE.TIL", "SAMPLE.MAP"})
    fs::copy_file(std::string(TARNEK_DATA_DIR) + "/" + file, dir + "/" + file);
}

Session::~Session() {
  // With an error code the removal does not throw, and a folder that is already gone is no error.
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

Session& Session::Line(const std::string& line) {
  script += line + "\n";
  return *this;
}

Session& Session::StartWith(const char* tile_group) {
  return Line(std::string("type ") + tile_group + "\\r").Line("wait 3");
}

Session& Session::Click(const char* button, int x, int y) {
  return Line(std::string("click ") + button + " " + std::to_string(x) + " " + std::to_string(y));
}

Session& Session::Exit() { return Click("left", 320, 330); }

int Session::Run(const std::string& extra, const std::string& args) {
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(dir + "/script.txt") << script;
  const ProgramRun run =
      RunProgram(dir, extra + " TARNEK_VIDEO=headless TARNEK_SCRIPT=\"$PWD/script.txt\"",
                 std::string("'") + TARNEK_BINARY + "' " + args);
  out = run.out;
  err = run.err;
  return status = run.status;
}

Bytes Session::File(const std::string& name) const { return ReadBytes(dir + "/" + name); }

void Session::Write(const std::string& name, const Bytes& bytes) const {
  std::ofstream(dir + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void Session::Remove(const std::string& name) const { fs::remove(dir + "/" + name); }

Shot Session::ReadShot(const std::string& name) const {
  const Bytes raw = File(name);
  Shot shot;
  // A wrong size fails the test but still returns a blank shot of full size, so that Ink() stays
  // within the pixels.
  if (raw.size() != 307200 + 768) {
    ADD_FAILURE() << "screenshot " << name << " has " << raw.size() << " bytes";
    shot.pixels.assign(307200, 0);
    shot.dac.assign(768, 0);
    return shot;
  }
  shot.pixels.assign(raw.begin(), raw.begin() + 307200);
  shot.dac.assign(raw.begin() + 307200, raw.end());
  return shot;
}

MapImage NewMap(int max_x, int max_y, const char* tile_group) {
  MapImage m;
  // A 40x30 map takes 1256 + 9 * 1200 = 12056 bytes.
  m.bytes.assign(1256 + 9 * size_t(max_x) * max_y, 0);
  const char signature[] = "Map Editer File!!";
  std::copy(signature, signature + sizeof signature, m.bytes.begin());
  const Bytes group = DataFile("SAMPLE.TIL");
  // These 396 bytes end at 435, just before the size fields, and come from SAMPLE.TIL whatever
  // tile_group says.
  std::copy(group.begin() + 42, group.begin() + 438, m.bytes.begin() + 40);
  // One byte is written per dimension, so neither may exceed 255.
  m.bytes[436] = uint8_t(max_x);
  m.bytes[438] = uint8_t(max_y);
  for (size_t i = 0; tile_group[i]; i++) m.bytes[440 + i] = uint8_t(tile_group[i]);
  return m;
}
