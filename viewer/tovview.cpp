// tovview: shows a 640x480 256-colour PCX or BMP picture, fading it in, until Escape is
// held, then fades it out. The library's own demonstration.
#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/display.h"
#include "lib/draw.h"
#include "lib/fade.h"
#include "lib/image.h"
#include "lib/keyboard.h"
#include "lib/palette.h"
#include "lib/timer.h"
#include "platform/hostfs/printable.h"
#include "platform/machine/hostfile.h"
#include "platform/machine/interrupts.h"
#include "platform/start.h"

namespace {

constexpr uint8_t kEscape = 1;
constexpr uint8_t kFadeSpeed = 35;  // steps per second

uint8_t Palette[768];
uint8_t FadePalette[768];
const uint8_t Black[768] = {};

bool HasExtension(const char* name, const char* extension) {
  const size_t n = std::strlen(name), e = std::strlen(extension);
  return n >= e && strcasecmp(name + n - e, extension) == 0;
}

// "BM" opens a BMP, 0Ah a PCX; otherwise the extension decides, and PCX is the default.
bool IsBmp(const char* name) {
  FILE* file = HostOpen(name, "rb");
  if (!file) return false;
  uint8_t mark[2] = {0, 0};
  const size_t got = std::fread(mark, 1, 2, file);
  std::fclose(file);
  if (got == 2 && mark[0] == 'B' && mark[1] == 'M') return true;
  if (got >= 1 && mark[0] == 0x0A) return false;
  return HasExtension(name, ".bmp");
}

bool LoadPicture(const char* name, uint8_t* page) {
  return IsBmp(name) ? ReadBmp(name, Palette, page) : ReadPcx(name, Palette, page);
}

void WaitForEscape() {
  while (KeyDown(kEscape) != 0) IdleHint();
}

}  // namespace

int main(int argc, char** argv) {
  // A usage error needs no window: it is told before the platform starts.
  if (argc != 2) {
    std::fprintf(stderr, "usage: tovview PICTURE   (a 640x480 256-colour PCX or BMP)\n");
    return 1;
  }
  PlatformStart();  // the machine and its backend, as the environment names them
  const char* name = argv[1];
  uint8_t* page = static_cast<uint8_t*>(std::calloc(PAGE_SIZE, 1));
  // Loaded before the mode is set, so a picture that cannot be shown leaves the screen
  // as it was.
  if (!page || !LoadPicture(name, page)) {
    char shown[256];
    std::fprintf(stderr, "tovview: cannot show %s\n", PrintableText(name, shown, sizeof shown));
    std::free(page);
    return 1;
  }
  for (int k = 0; k < 768; k++) FadePalette[k] = Palette[k] / 4;

  InitVesaMode();
  InstallTimerInterrupt(70);
  InstallKeyboardInterrupt();
  InitKey();
  SetPalette(Black);  // the picture appears only through the fade
  Vram2Display(page);
  FadeIn(kFadeSpeed, 0, 101, FadePalette);
  WaitForEscape();
  FadeOut(kFadeSpeed, 100, 0, FadePalette);
  UnInstallKeyboardInterrupt();
  UnInstallTimerInterrupt();
  DestroyVesaMode();
  std::free(page);
  return 0;
}
