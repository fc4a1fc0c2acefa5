// Fills the renderer's 8x4x4 jamo layout (initial variant by the vowel and whether there
// is a final, medial variant by the initial and whether there is a final, final variant
// by the vowel) with real jamo shapes recovered from Unifont, so that the syllables the
// renderer composes come as close to Unifont's own as the coarser layout allows.
#pragma once
#include "lib/jamo_variants.h"
#include "tools/glyph16.h"
#include "tools/jamo_recover.h"

// Glyph slots indexed as in the font file: [variant][jamo index], index 0 = no jamo.
struct LayoutFont {
  Glyph16 initial[8][20];
  Glyph16 medial[4][22];
  Glyph16 final[4][28];
};

// The renderer's variants for Unicode indices L, V, T (T = 0: no final).
using LayoutVariants = tov::JamoVariants;
LayoutVariants LayoutVariantsOf(int L, int V, int T);

// Chooses, for every slot, one of the recovered shapes used by the slot's syllables: the
// one with the fewest wrong pixels over those syllables, strongly avoiding strokes of
// different jamo that touch where they do not touch in Unifont.
void FitLayout(const Glyph16* syllables, const UniJamoSet& uni, LayoutFont& font);

struct LayoutFigures {
  int exact;           // syllables recomposed pixel-exact
  int exact_no_final;  // of the 399 without a final
  int touching;        // syllables with strokes of different jamo touching, not in Unifont
};
LayoutFigures MeasureLayout(const Glyph16* syllables, const UniJamoSet& uni,
                            const LayoutFont& font);

// Writes the 11520-byte font file image: initials, medials, finals, variant-major.
constexpr int HFONT_SIZE = 11520;
void LayoutToBytes(const LayoutFont& font, uint8_t out[HFONT_SIZE]);
