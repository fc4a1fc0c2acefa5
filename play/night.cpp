// Night through the library's colour table: each colour taken toward dark blue, then the
// nearest colour of the palette.
#include "play/night.h"

#include "lib/draw.h"
#include "lib/fade.h"

namespace {

constexpr uint8_t kRed = 0, kGreen = 0, kBlue = 72;
constexpr uint8_t kKept = 45;  // percent of each colour kept

uint8_t Table[256];
bool Night = false;

}  // namespace

void NightPrepare(const uint8_t* palette) {
  CreateColorTable(palette, kRed, kGreen, kBlue, kKept, Table);
  Night = false;
}

void NightToggle() { Night = !Night; }

bool NightOn() { return Night; }

void NightApply(uint8_t* page) {
  if (Night) Selopan(0, 0, PAGE_WIDTH - 1, PAGE_HEIGHT - 1, Table, page);
}
