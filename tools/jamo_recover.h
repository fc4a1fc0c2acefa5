// Recovers the jamo glyphs from which Unifont's precomposed syllables are built. Unifont
// ORs one initial, one medial and (optionally) one final glyph per syllable, each in a
// variant chosen by the other parts:
//   initial: by the vowel's shape class (5 classes) and whether there is a final (10);
//   medial:  by whether the initial is ㄱ/ㅋ, and by no final / final ㄴ / other final (6);
//   final:   by where the vowel leaves room for it (6 vowel groups).
// Indices here are Unicode's: initial L 0..18, medial V 0..20, final T 1..27 (0 none).
#pragma once
#include "tools/glyph16.h"
#include "tools/unifont_hex.h"

constexpr int UNI_INITIAL_VARIANTS = 10, UNI_MEDIAL_VARIANTS = 6, UNI_FINAL_VARIANTS = 6;

struct UniJamoSet {
  Glyph16 initial[UNI_INITIAL_VARIANTS][19];
  Glyph16 medial[UNI_MEDIAL_VARIANTS][21];
  Glyph16 final[UNI_FINAL_VARIANTS][28];  // index 0 unused
};

int UniInitialVariant(int V, int T);
int UniMedialVariant(int L, int T);
int UniFinalVariant(int V);

// The three glyphs of one syllable, in the set's own variants.
struct JamoParts {
  Glyph16 initial, medial, final;
};
JamoParts UniParts(const UniJamoSet& set, int L, int V, int T);

// Recovers the set from the 11172 syllables (all must be present).
void RecoverJamoSet(const Glyph16* syllables, UniJamoSet& set);

// Number of syllables that the recovered set recomposes exactly.
int CountUniExact(const Glyph16* syllables, const UniJamoSet& set);
