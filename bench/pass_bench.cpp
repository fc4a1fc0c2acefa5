// One pass of the editor's loop without the retrace wait (compose, cursor, present), timed
// over many passes with the steady clock on the backend PlatformStart installs. The same
// program runs natively (TARNEK_VIDEO=headless with an empty script) and in the page's
// build (the browser backend, compiled as the page is), so bench/run-web-bench can put
// the two side by side. Prints the mean time of a pass in microseconds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/screen.h"
#include "editor/state.h"
#include "lib/display.h"
#include "lib/font.h"
#include "lib/mouse.h"
#include "platform/machine/host.h"
#include "platform/start.h"

using tov::E_FONT;

namespace {

constexpr int kWarmUp = 300;
constexpr int kPasses = 3000;

uint8_t g_back[640 * 480], g_temp[640 * 480];
uint8_t g_tiles[TILE_COUNT][256];

void SetUpEditor() {
  InitVesaMode();
  // Without a mouse the cursor calls would measure nothing.
  if (InitMouse() != 1) std::abort();
  SetMouseCursor(Normal);
  if (ReadFont("HFONT.FNT", "EFONT.FNT") != 0)
    for (int i = 0; i < 256; i++)
      for (int r = 0; r < 16; r++) E_FONT[i][r] = uint8_t(0x5A ^ (i + r));
  BackPage = g_back;
  TempPage = g_temp;
  for (int n = 0; n < TILE_COUNT; n++) {
    std::memset(g_tiles[n], n % 131, 256);
    TileImage[n] = g_tiles[n];
  }
  for (int x = 0; x < 40; x++)
    for (int y = 0; y < 20; y++) Map[x][y].TileNum[0] = uint16_t((x * 7 + y) % 150);
  std::strcpy(MapHeader.TileFileName, "SAMPLE.TIL");
  TileHeader.MaxTile = 150;
  SetMenu();
  MapHeader.MaxX = 40;
  MapHeader.MaxY = 30;
}

// The mouse moves a pixel every pass, so that its read finds news and never waits: the
// pass alone is timed, not the machine's rest between passes.
void Pass() {
  static int step = 0;
  FeedMousePixel(320 + (step++ & 1), 200);
  PutMainScreen();
  PutWorkScreen();
  PutMouseGraphic(BackPage);
  Vram2Display(BackPage);
}

}  // namespace

int main() {
  PlatformStart();
  SetUpEditor();
  for (int i = 0; i < kWarmUp; i++) Pass();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kPasses; i++) Pass();
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  std::printf("pass: %.1f us (mean of %d)\n", took.count() / kPasses, kPasses);
  return 0;
}
