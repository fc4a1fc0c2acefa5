// The VGA colour table (DAC): 256 entries of red, green and blue, 6 bits each. Port 3C8h
// sets the write index, 3C7h the read index; port 3C9h moves one component at a time,
// and after the third the index moves to the next entry.
#include <cstring>
#include "platform/machine/devices.h"

namespace {

uint8_t g_table[kDacBytes];
int g_write_index = 0;  // entry * 3 + component
int g_read_index = 0;

}  // namespace

void DacReset() {
  std::memset(g_table, 0, sizeof g_table);
  g_write_index = 0;
  g_read_index = 0;
}

void DacWrite(uint16_t port, uint8_t value) {
  if (port == 0x3C8) g_write_index = value * 3;
  if (port == 0x3C7) g_read_index = value * 3;
  if (port != 0x3C9) return;
  g_table[g_write_index] = value & 0x3F;
  DacEntryWritten(g_write_index / 3);
  g_write_index = (g_write_index + 1) % kDacBytes;
}

uint8_t DacRead(uint16_t port) {
  if (port == 0x3C8) return static_cast<uint8_t>(g_write_index / 3);
  if (port != 0x3C9) return 0xFF;
  const uint8_t value = g_table[g_read_index];
  g_read_index = (g_read_index + 1) % kDacBytes;
  return value;
}

const uint8_t* DacTable() { return g_table; }
