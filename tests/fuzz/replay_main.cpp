// Runs a fuzz target once over saved inputs, without the fuzzing engine: every file of
// the folders (or the files) named on the command line, in name order. Folders that do
// not exist are skipped; finding no input at all is a failure.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

void Collect(const fs::path& where, std::vector<fs::path>& inputs) {
  std::error_code error;
  if (fs::is_regular_file(where, error)) {
    inputs.push_back(fs::absolute(where));
    return;
  }
  if (!fs::is_directory(where, error)) return;
  std::vector<fs::path> found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(where, error)) {
    if (entry.is_regular_file(error)) found.push_back(fs::absolute(entry.path()));
  }
  std::sort(found.begin(), found.end());
  inputs.insert(inputs.end(), found.begin(), found.end());
}

std::vector<uint8_t> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; i++) Collect(argv[i], inputs);
  if (inputs.empty()) {
    std::fprintf(stderr, "replay: no input files found\n");
    return 1;
  }
  for (const fs::path& path : inputs) {
    const std::vector<uint8_t> bytes = ReadWhole(path);
    std::fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
    static const uint8_t kNoByte = 0;  // an empty input still comes with a valid pointer
    LLVMFuzzerTestOneInput(bytes.empty() ? &kNoByte : bytes.data(), bytes.size());
  }
  std::fprintf(stderr, "replay: %zu inputs ran\n", inputs.size());
  return 0;
}
