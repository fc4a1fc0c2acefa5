// Fuzz target: the mouse cursor file reader. The input is the file. Any file that opens
// counts as read and gives the buffer its first bytes, up to 256; a shorter one leaves the
// rest of the buffer as it was. The buffer is exactly 256 bytes on the heap.
#include <algorithm>
#include <cstring>

#include "lib/mouse.h"
#include "platform/machine/host.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

uint8_t* g_cursor;
std::string g_path;

void SetUp() {
  MachineReset(MachineSettings{});
  g_cursor = new uint8_t[256];
  g_path = FuzzFolder() + "/ARROW.CUR";
  FuzzRemove("ARROW.CUR");
  std::memset(g_cursor, 0x44, 256);
  FuzzCheck(!ReadMouseCursor(g_path.c_str(), g_cursor), "a missing cursor file counts as read");
  for (int i = 0; i < 256; i++)
    FuzzCheck(g_cursor[i] == 0x44, "a missing cursor file changed the buffer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_cursor) SetUp();
  for (int i = 0; i < 256; i++) g_cursor[i] = uint8_t(255 - i);
  FuzzWrite("ARROW.CUR", data, size);
  FuzzCheck(ReadMouseCursor(g_path.c_str(), g_cursor),
            "a cursor file that opens counts as not read");
  const size_t got = std::min<size_t>(size, 256);
  FuzzCheck(std::memcmp(g_cursor, data, got) == 0, "the cursor is not the file's first bytes");
  for (size_t i = got; i < 256; i++)
    FuzzCheck(g_cursor[i] == uint8_t(255 - i), "a short file changed bytes it lacks");
  return 0;
}
