// Fuzz target: the palette file reader. The input is the file. A file of 768 bytes or
// more gives its first 768 bytes; a shorter one is refused and leaves the palette as it
// was. The destination is exactly 768 bytes on the heap, so a longer write is caught.
#include <cstring>

#include "lib/palette.h"
#include "platform/machine/host.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

uint8_t* g_palette;
std::string g_path;

void SetUp() {
  MachineReset(MachineSettings{});
  g_palette = new uint8_t[768];
  g_path = FuzzFolder() + "/STAND.PAL";
  FuzzRemove("STAND.PAL");
  std::memset(g_palette, 0x33, 768);
  FuzzCheck(!ReadPalette(g_path.c_str(), g_palette), "a missing palette file counts as read");
  for (int i = 0; i < 768; i++)
    FuzzCheck(g_palette[i] == 0x33, "a missing palette file changed the palette");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_palette) SetUp();
  for (int i = 0; i < 768; i++) g_palette[i] = uint8_t(i * 3 + 1);
  FuzzWrite("STAND.PAL", data, size);
  const bool read = ReadPalette(g_path.c_str(), g_palette);
  FuzzCheck(read == (size >= 768), "ReadPalette's result does not follow the file's length");
  if (read) {
    FuzzCheck(std::memcmp(g_palette, data, 768) == 0,
              "the palette is not the file's first 768 bytes");
  } else {
    for (int i = 0; i < 768; i++)
      FuzzCheck(g_palette[i] == uint8_t(i * 3 + 1), "a refused read changed the palette");
  }
  return 0;
}
