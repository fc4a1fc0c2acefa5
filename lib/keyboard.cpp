// The keyboard interrupt handler and its tables of held keys and first presses.
#include "lib/keyboard.h"

#include "platform/machine/ports.h"

namespace tov {
std::atomic<uint8_t> scan[128];
std::atomic<uint8_t> asci[128];
std::atomic<uint8_t> press_key{0};
InterruptHandler Org_KBD_Int = nullptr;
}  // namespace tov

using tov::asci, tov::Org_KBD_Int, tov::press_key, tov::scan;

// One byte per interrupt. Bit 7 marks a release; the prefix bytes E0h and E1h carry it
// too, so they count as releases of 60h and 61h, and the byte after a prefix is a code of
// its own. The previous handler is not called.
void Multi_Key() {
  DisableInterrupts();
  const uint8_t code = PortIn(0x60);
  const uint8_t k = code & 0x7F;
  if (code >= 0x80) {
    scan[k].store(0);
    press_key.store(0);
  } else {
    if (scan[k].load() == 0) asci[k].store(1);
    scan[k].store(1);
    press_key.store(1);
  }
  PortOut(0x20, 0x20);  // non-specific end of interrupt
  EnableInterrupts();
}

void InstallKeyboardInterrupt() {
  Org_KBD_Int = GetInterruptVector(9);
  SetInterruptVector(9, Multi_Key);
}

void UnInstallKeyboardInterrupt() { SetInterruptVector(9, Org_KBD_Int); }

void InitKey() {
  for (int i = 0; i < 128; i++) {
    scan[i].store(0);
    asci[i].store(0);
  }
}

void SaveKeyBuffer(uint8_t* buffer) {
  for (int i = 0; i < 128; i++) buffer[i] = scan[i].load();
}

uint8_t KeyDown(uint8_t code) { return scan[code & 0x7F].load() == 0 ? 1 : 0; }

// Returns once some key has gone down after the tables were cleared.
void Getch() {
  InitKey();
  for (;;) {
    for (int i = 0; i < 128; i++)
      if (scan[i].load() == 1) return;
    IdleHint();
  }
}
