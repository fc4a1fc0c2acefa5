// The single-line entry of file names, the start-up prompt for the tile group file and
// the file-name dialog of saving and loading.
#include "editor/textentry.h"

#include <cstdio>
#include <cstring>

#include "editor/files.h"
#include "editor/state.h"
#include "lib/display.h"
#include "lib/draw.h"
#include "lib/font.h"
#include "lib/johab.h"
#include "lib/mouse.h"
#include "platform/machine/console.h"

namespace {

constexpr uint8_t KEY_BACKSPACE = 8, KEY_ENTER = 13, KEY_NONE = 27;

void FillCell(int x, int y, uint8_t color) {
  PutFillBox(int16_t(x), int16_t(y), int16_t(x + 7), int16_t(y + 15), color, BackPage);
}

// The key of this pass; Escape stands for a pass in which no key arrived.
uint8_t ReadEntryKey() {
  if (!ConsoleKeyAvailable()) return KEY_NONE;
  const uint8_t key = ConsoleReadKey();
  return (key >= 'a' && key <= 'z') ? uint8_t(key - 'a' + 'A') : key;
}

}  // namespace

void EnglishGet(int x, int y, char* str, int MaxStr, uint8_t color, uint8_t bkcolor) {
  int count = 0, pen = x, blink = 0;
  // Whether BackPage differs from what the last present showed: a pass that changed
  // nothing (the cursor filled again with the colour it has) presents it again.
  bool changed = true;
  int cursor = -1;  // the colour the cursor cell was last filled with, -1 unknown
  for (;;) {
    // The cursor block: 20 passes on, one pass untouched, 19 passes off.
    if (blink < 20) FillCell(pen, y, color);
    if (blink > 20) FillCell(pen, y, bkcolor);
    const int filled = blink < 20 ? color : blink > 20 ? bkcolor : cursor;
    changed = changed || filled != cursor;
    cursor = filled;
    if (changed) Vram2Display(BackPage);
    else Vram2DisplayAgain(BackPage);
    changed = false;
    const uint8_t key = ReadEntryKey();
    blink = (blink + 1) % 40;
    if (key != KEY_NONE && key != KEY_ENTER) {
      changed = true;  // the branches below draw
      cursor = -1;
    }
    if (key == KEY_BACKSPACE && count > 0) {
      FillCell(pen, y, bkcolor);
      FillCell(pen - 8, y, bkcolor);
      str[--count] = 0;
      pen -= 8;
    } else if (key != KEY_BACKSPACE && key != KEY_ENTER && key != KEY_NONE && count < MaxStr) {
      FillCell(pen, y, bkcolor);
      str[count++] = char(key);
      Hputs(int16_t(x), int16_t(y), str, color, 0, BackPage);
      pen += 8;
    }
    if (key == KEY_ENTER) {
      str[count] = 0;
      return;
    }
  }
}

void GetTileGroupFile() {
  char name[100];
  for (;;) {
    std::memset(name, 0, sizeof name);
    Hputs(10, 10, "작업할 타일 그룹 파일 이름을 입력하세요.(바꿀수 없으니 신중히 생각)"_jh, 255, 0,
          BackPage);
    Hputs(10, 28, "작업할 타일 그룹 파일 이름 ? "_jh, 255, 0, BackPage);
    Vram2Display(BackPage);
    EnglishGet(244, 28, name, 12, 255, 0);
    // The file is read, checked and taken at once: what the check saw is what is used.
    const TileGroupFile found = TakeTileGroupFile(name);
    if (found == TileGroupFile::Taken) {
      std::memset(MapHeader.TileFileName, 0, sizeof MapHeader.TileFileName);
      std::memcpy(MapHeader.TileFileName, name, std::strlen(name));  // at most 12 characters
      return;
    }
    // A name that opens but is no tile group gets its own message.
    const bool opens = found == TileGroupFile::Unusable;
    PutFillBox(10, 64, 639, 79, 0, BackPage);
    Hputs(10, 64, opens ? "사용할 수 없는 타일 그룹 파일입니다."_jh : "그런 파일은 없습니다."_jh,
          255, 0, BackPage);
    PutFillBox(244, 28, 639, 50, 0, BackPage);
  }
}

void FileNameDialog(char* name) {
  PutFillBox(240, 215, 400, 265, 0, BackPage);
  PutBox(240, 215, 400, 265, 200, BackPage);
  PutBox(241, 216, 399, 264, 100, BackPage);
  PutLine(240, 239, 399, 239, 255, BackPage);
  Hputs(244, 220, "파일 이름은?"_jh, 255, 0, BackPage);
  Vram2Display(BackPage);
  std::memset(name, 0, 300);
  ConsoleDropKeysBeforePress();  // keys from before the press that opened the dialog
  EnglishGet(244, 245, name, 12, 255, 0);
}

void DialogMessage(const char* text) {
  // The entry's half of the box, inside its inner outline.
  PutFillBox(242, 240, 398, 263, 0, BackPage);
  Hputs(244, 245, text, 255, 0, BackPage);
  Vram2Display(BackPage);
  // A button still held from before the message (the press that opened the dialog) is
  // not a click on it: only a press that starts while the message shows, then released.
  bool armed = ButtonDown(3) == 0, pressed = false;
  for (;;) {
    if (ConsoleKeyAvailable()) {
      ConsoleReadKey();
      return;
    }
    if (ButtonDown(3) == 0) {
      if (pressed) return;
      armed = true;
    } else if (armed) {
      pressed = true;
    }
  }
}
