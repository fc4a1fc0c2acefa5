// Generates HFONT.FNT and EFONT.FNT from GNU Unifont: the Latin glyphs as they are, and
// the jamo glyphs recovered from Unifont's precomposed syllables, fitted to our layout.
// Usage: fontgen <unifont.hex> <output folder>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/jamo_layout.h"
#include "tools/unifont_hex.h"

namespace {

// Filled in this order by main: unifont from the hex file, uni_set from its syllables, and layout
// from both.
UnifontGlyphs unifont;
UniJamoSet uni_set;
LayoutFont layout;

bool WriteFile(const std::string& path, const void* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  // fclose comes first in the test so that the file is closed even after a short write. Its result
  // counts too, since buffered data may fail to reach the disk only at that point.
  return std::fclose(f) == 0 && ok;
}

// Printable ASCII and the Latin-1 letters and signs; control codes stay blank.
void MakeLatinFont(uint8_t out[256][16]) {
  std::memset(out, 0, 256 * 16);
  for (int g = 0; g < 256; g++) {
    // Codes 0x7F to 0x9F stay blank like those below 0x20. A printable code that Unifont did not
    // supply also keeps the zeros set above.
    const bool printable = (g >= 0x20 && g <= 0x7E) || g >= 0xA0;
    if (printable && unifont.has_latin[g]) std::memcpy(out[g], unifont.latin[g], 16);
  }
}

bool AllSyllablesPresent() {
  for (bool present : unifont.has_syllable)
    if (!present) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen <unifont.hex> <output folder>\n");
    return 2;
  }
  // The presence flags are read only after the file was read successfully, and the recovery below
  // needs all the syllables. For Latin the letter A (0x41) stands in for the rest, so another
  // missing letter does not stop the run but comes out blank.
  if (!ReadUnifontHex(argv[1], unifont) || !AllSyllablesPresent() || !unifont.has_latin[0x41]) {
    std::fprintf(stderr, "fontgen: %s lacks the Hangul syllables or the Latin glyphs\n", argv[1]);
    return 1;
  }
  RecoverJamoSet(unifont.syllable, uni_set);
  const int uni_exact = CountUniExact(unifont.syllable, uni_set);
  FitLayout(unifont.syllable, uni_set, layout);
  const LayoutFigures figures = MeasureLayout(unifont.syllable, uni_set, layout);

  static uint8_t hfont[HFONT_SIZE];
  static uint8_t efont[256][16];
  LayoutToBytes(layout, hfont);
  MakeLatinFont(efont);
  const std::string folder = argv[2];
  // If the first file fails, the second is not tried; if only the second fails, HFONT.FNT is left
  // behind in the folder.
  if (!WriteFile(folder + "/HFONT.FNT", hfont, sizeof hfont) ||
      !WriteFile(folder + "/EFONT.FNT", efont, sizeof efont)) {
    std::fprintf(stderr, "fontgen: cannot write the font files into %s\n", argv[2]);
    return 1;
  }
  std::printf("fontgen: recovered jamo set recomposes %d of %d Unifont syllables\n", uni_exact,
              SYLLABLE_COUNT);
  std::printf(
      "fontgen: HFONT.FNT recomposes %d of %d syllables exactly, %d of 399 without a final;"
      " %d with touching strokes\n",
      figures.exact, SYLLABLE_COUNT, figures.exact_no_final, figures.touching);
  return 0;
}
