// The palette file, the VGA colour table and the wait for vertical retrace.
#include "lib/palette.h"

#include <cstdio>
#include <cstring>

#include "platform/machine/bios.h"
#include "platform/machine/hostfile.h"
#include "platform/machine/ports.h"

namespace {

constexpr int kPaletteBytes = kDacBytes;
constexpr uint16_t kDacWriteIndex = 0x3C8;
constexpr uint16_t kDacData = 0x3C9;
constexpr uint16_t kInputStatus = 0x3DA;
constexpr uint8_t kRetraceBit = 0x08;

}  // namespace

bool ReadPalette(const char* file_name, uint8_t* palette) {
  FILE* file = HostOpen(file_name, "rb");
  if (!file) return false;
  uint8_t buffer[kPaletteBytes];
  const size_t got = std::fread(buffer, 1, sizeof buffer, file);
  std::fclose(file);
  if (got != sizeof buffer) return false;
  std::memcpy(palette, buffer, sizeof buffer);
  return true;
}

void SetPalette(const uint8_t* palette) {
  uint8_t buffer[kPaletteBytes];
  std::memcpy(buffer, palette, sizeof buffer);
  for (int i = 0; i < 256; i++) {
    PortOut(kDacWriteIndex, static_cast<uint8_t>(i));
    PortOut(kDacData, buffer[3 * i] >> 2);
    PortOut(kDacData, buffer[3 * i + 1] >> 2);
    PortOut(kDacData, buffer[3 * i + 2] >> 2);
  }
}

// First lets a retrace that is running end, then waits for the next one to begin.
void WaitSnow() {
  while (PortIn(kInputStatus) & kRetraceBit) {
  }
  while (!(PortIn(kInputStatus) & kRetraceBit)) {
  }
}
