// The mouse: INT 33h driver calls in driver units (8 per pixel) and a 16x16 software
// cursor drawn into a Page.
#include "lib/mouse.h"

#include <cstdio>
#include <cstring>

#include "platform/machine/bios.h"
#include "platform/machine/hostfile.h"

namespace tov {
int16_t mx, my;
}  // namespace tov

using tov::MainCursor, tov::mx, tov::my;

// The cursor buffer exists before main runs; until an image is installed it shows
// nothing (every byte transparent).
static uint8_t* AllocateCursor() {
  uint8_t* buffer = new uint8_t[256];
  std::memset(buffer, 255, 256);
  return buffer;
}
uint8_t* tov::MainCursor = AllocateCursor();

static CpuRegs MouseCall(uint16_t function, uint16_t cx = 0, uint16_t dx = 0) {
  CpuRegs regs{};
  regs.w.ax = function;
  regs.w.cx = cx;
  regs.w.dx = dx;
  MachineInterrupt(0x33, &regs);
  return regs;
}

uint8_t InitMouse() {
  if (!MainCursor) MainCursor = AllocateCursor();  // after a DestroyMouse
  const CpuRegs reset = MouseCall(0);
  // The library has no image of its own; the program installs its cursor next.
  ClipCursor(0, 0, kScreenWidth, kScreenHeight);
  SetCursorPos(320, 240);
  SetMouseSensitive(1, 1);
  return reset.w.ax == 0xFFFF ? 1 : 0;
}

void DestroyMouse() {
  delete[] MainCursor;
  MainCursor = nullptr;
}

void MouseOn() { MouseCall(1); }
void MouseOff() { MouseCall(2); }

void GetCursorPos() {
  const CpuRegs regs = MouseCall(3);
  mx = int16_t(regs.w.cx / 8);
  my = int16_t(regs.w.dx / 8);
}

void SetCursorPos(int16_t x, int16_t y) { MouseCall(4, uint16_t(x * 8), uint16_t(y * 8)); }

void ClipCursor(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  MouseCall(7, uint16_t(x1 * 8), uint16_t(x2 * 8));
  MouseCall(8, uint16_t(y1 * 8), uint16_t(y2 * 8));
}

void SetMouseSensitive(int h, int v) { MouseCall(0x0F, uint16_t(h), uint16_t(v)); }

uint8_t ButtonDown(uint8_t mask) { return uint8_t(MouseCall(3).b.bl & mask); }

uint8_t ButtonUp(uint8_t mask) {
  if (ButtonDown(mask) == 0) return 1;
  while (ButtonDown(mask) != 0) {
  }
  return 0;
}

bool ReadMouseCursor(const char* file_name, uint8_t* buffer) {
  FILE* file = HostOpen(file_name, "rb");
  if (!file) return false;
  const size_t got = std::fread(buffer, 1, 256, file);
  (void)got;  // a short file fills the buffer as far as it goes
  std::fclose(file);
  return true;
}

void SetMouseCursor(const uint8_t* image) {
  if (MainCursor) std::memcpy(MainCursor, image, 256);
}

void PutMouseGraphic(uint8_t* page) {
  GetCursorPos();
  DrawMouseGraphic(page);
}

void DrawMouseGraphic(uint8_t* page) {
  if (!MainCursor) return;
  for (int j = 0; j < 16; j++) {
    for (int i = 0; i < 16; i++) {
      const int x = mx + i, y = my + j;
      const uint8_t pixel = MainCursor[16 * j + i];
      if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight || pixel == 255) continue;
      page[y * kScreenWidth + x] = pixel;
    }
  }
}
