// Keyboard interrupt handler with tables of held keys and first presses.
#pragma once
#include <atomic>
#include <cstdint>
#include "platform/machine/interrupts.h"

namespace tov {
extern std::atomic<uint8_t> scan[128];
extern std::atomic<uint8_t> asci[128];
extern std::atomic<uint8_t> press_key;
extern InterruptHandler Org_KBD_Int;
}  // namespace tov

void Multi_Key();
void InstallKeyboardInterrupt();
void UnInstallKeyboardInterrupt();
void InitKey();
void SaveKeyBuffer(uint8_t* buffer);
uint8_t KeyDown(uint8_t code);
void Getch();
