// hello: the smallest program on TOVLIB. Sets the mode, fades a 640x480 PCX in, and waits
// for Escape through the keyboard handler.   hello [PICTURE.PCX]
#include <tovlib/display.h>
#include <tovlib/fade.h>
#include <tovlib/image.h>
#include <tovlib/keyboard.h>
#include <tovlib/palette.h>
#include <tovlib/start.h>
#include <tovlib/timer.h>

#include <cstdio>

static uint8_t page[640 * 480], palette[768], fade[768];
static const uint8_t black[768] = {};

int main(int argc, char** argv) {
  PlatformStart();  // the first call: the machine, in a window or headless
  const char* name = argc > 1 ? argv[1] : "HELLO.PCX";
  if (!ReadPcx(name, palette, page)) {
    std::fprintf(stderr, "hello: cannot show %s\n", name);
    return 1;
  }
  for (int k = 0; k < 768; k++) fade[k] = palette[k] / 4;  // the DAC's 6 bits
  InitVesaMode();
  InstallTimerInterrupt(70);
  InstallKeyboardInterrupt();
  InitKey();
  SetPalette(black);
  Vram2Display(page);
  FadeIn(70, 0, 101, fade);
  while (KeyDown(1)) IdleHint();  // scan code 1: Escape
  UnInstallKeyboardInterrupt();
  UnInstallTimerInterrupt();
  DestroyVesaMode();
  return 0;
}
