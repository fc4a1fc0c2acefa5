// The mouse: driver access in units of 8 per pixel, and a 16x16 software cursor.
#pragma once
#include <cstdint>

namespace tov {
extern int16_t mx, my;
extern uint8_t* MainCursor;
}  // namespace tov

[[nodiscard]] uint8_t InitMouse();
void DestroyMouse();
void MouseOn();
void MouseOff();
void GetCursorPos();
void SetCursorPos(int16_t x, int16_t y);
void ClipCursor(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void SetMouseSensitive(int h, int v);
uint8_t ButtonDown(uint8_t mask);
uint8_t ButtonUp(uint8_t mask);
// Reads the first 256 bytes of the file into buffer; false when it does not open
// (a shorter file fills the buffer as far as it goes and still counts as read).
[[nodiscard]] bool ReadMouseCursor(const char* file_name, uint8_t* buffer);
void SetMouseCursor(const uint8_t* image);
void PutMouseGraphic(uint8_t* page);   // reads the position, then draws the cursor there
void DrawMouseGraphic(uint8_t* page);  // the cursor at the position last read
