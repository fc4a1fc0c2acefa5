// Display mode 101h (640x480, 256 colours) and banked presentation of a Page.
#pragma once
#include <cstdint>
#include "platform/machine/regs.h"

struct BankInfo {
  int32_t GranShift;    // shifts from a 64 KB chunk index to a window position
  int32_t WriteWindow;  // 0 = window A, 1 = window B
  int32_t ReadWindow;
  int32_t WindowPos[2];  // last position set for windows A and B, in granularity units
};
namespace tov {
extern BankInfo Bank;
extern int32_t BANK_SIZE;
}  // namespace tov

void InitVesaMode();
void DestroyVesaMode();
void Vram2Display(const uint8_t* page);
// Whether the screen still shows what the last present stored: nothing else wrote video
// memory or the palette, set a mode or reset the machine since.
bool ScreenUnchanged();
// Vram2Display of a page that holds what the last present stored, to a caller that knows
// nothing wrote the page since: the same window switches and bus time, nothing compared
// or copied. When the screen changed meanwhile, the page is copied as Vram2Display does.
void Vram2DisplayAgain(const uint8_t* page);
void ClearScreen(uint8_t color);
void int386xemul(int intno, CpuRegs* in, CpuRegs* out, CpuSegs* segs);
