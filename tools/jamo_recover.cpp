#include "tools/jamo_recover.h"

#include <cstring>

namespace {

// Vowel shape classes: 0 vertical (ㅏ..ㅖ, ㅣ), 1 ㅗ ㅛ ㅡ, 2 ㅜ ㅠ, 3 ㅘ ㅙ ㅚ ㅢ, 4 ㅝ ㅞ ㅟ.
constexpr int kVowelClass[21] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0};
// Where the final sits: 0 under ㅏ ㅑ ㅘ ㅙ ㅚ ㅢ, 1 under ㅓ ㅕ ㅣ, 2 under ㅗ ㅛ ㅡ,
// 3 under ㅝ ㅞ ㅟ, 4 under ㅐ ㅒ ㅔ ㅖ, 5 under ㅜ ㅠ.
constexpr int kFinalClass[21] = {0, 4, 0, 4, 1, 4, 1, 4, 2, 0, 0, 0, 2, 5, 3, 3, 3, 5, 2, 0, 1};

enum class JamoPosition { initial, medial, final };

// Majority vote for one glyph over the syllables that use it: a pixel is ink when more
// syllables need it (ink that the other two parts do not explain) than forbid it (no
// ink there). Consonants win ties, so a pixel both parts could own goes to the consonant.
struct Vote {
  int need[256] = {};
  int forbid[256] = {};
  void Add(const Glyph16& syllable, const Glyph16& others) {
    for (int p = 0; p < 256; p++) {
      const int r = p / 16, c = p % 16;
      if (!syllable.Get(r, c)) forbid[p]++;
      else if (!others.Get(r, c)) need[p]++;
    }
  }
  Glyph16 Result(bool consonant) const {
    Glyph16 g;
    for (int p = 0; p < 256; p++) {
      const bool ink = consonant ? need[p] > 0 && need[p] >= forbid[p] : need[p] > forbid[p];
      if (ink) g.Set(p / 16, p % 16);
    }
    return g;
  }
};

Glyph16& Slot(UniJamoSet& set, JamoPosition position, int L, int V, int T) {
  if (position == JamoPosition::initial) return set.initial[UniInitialVariant(V, T)][L];
  if (position == JamoPosition::medial) return set.medial[UniMedialVariant(L, T)][V];
  return set.final[UniFinalVariant(V)][T];
}

// The glyphs of the given position, each voted over its syllables against the other parts.
void VotePosition(const Glyph16* syllables, UniJamoSet& set, JamoPosition position) {
  static Vote votes[UNI_INITIAL_VARIANTS * 28];
  for (Vote& v : votes) v = Vote{};
  auto index = [&](int L, int V, int T) {
    if (position == JamoPosition::initial) return UniInitialVariant(V, T) * 28 + L;
    if (position == JamoPosition::medial) return UniMedialVariant(L, T) * 28 + V;
    return UniFinalVariant(V) * 28 + T;
  };
  for (int L = 0; L < 19; L++)
    for (int V = 0; V < 21; V++)
      for (int T = position == JamoPosition::final ? 1 : 0; T < 28; T++) {
        const JamoParts parts = UniParts(set, L, V, T);
        const Glyph16 others = position == JamoPosition::initial  ? parts.medial | parts.final
                               : position == JamoPosition::medial ? parts.initial | parts.final
                                                                  : parts.initial | parts.medial;
        votes[index(L, V, T)].Add(syllables[SyllableIndex(L, V, T)], others);
      }
  for (int L = 0; L < 19; L++)
    for (int V = 0; V < 21; V++)
      for (int T = position == JamoPosition::final ? 1 : 0; T < 28; T++)
        Slot(set, position, L, V, T) =
            votes[index(L, V, T)].Result(position != JamoPosition::medial);
}

// First estimates by intersection. A vowel keeps its pixels across all initials; what
// is left for an initial is intersected over its vowel class, then what is left for a
// final over its class; the medial is what remains. (Some medial variants occur with a
// single final only, so the final must be taken out before the medial is.)
void Intersect(const Glyph16* syllables, UniJamoSet& set) {
  // The vowel with final ㄴ has its own shape; it is left out of what a vowel keeps.
  static Glyph16 keep[21][2];
  for (auto& k : keep) k[0] = k[1] = AllInk();
  for (int L = 0; L < 19; L++)
    for (int V = 0; V < 21; V++)
      for (int T = 0; T < 28; T++)
        if (T != 4) keep[V][T > 0] = keep[V][T > 0] & syllables[SyllableIndex(L, V, T)];
  set = UniJamoSet{};
  for (auto& v : set.initial)
    for (Glyph16& g : v) g = AllInk();
  for (auto& v : set.medial)
    for (Glyph16& g : v) g = AllInk();
  for (auto& v : set.final)
    for (Glyph16& g : v) g = AllInk();
  auto each = [&](auto&& f) {
    for (int L = 0; L < 19; L++)
      for (int V = 0; V < 21; V++)
        for (int T = 0; T < 28; T++) f(L, V, T, syllables[SyllableIndex(L, V, T)]);
  };
  each([&](int L, int V, int T, const Glyph16& s) {
    Glyph16& i = Slot(set, JamoPosition::initial, L, V, T);
    i = i & s & ~keep[V][T > 0];
  });
  each([&](int L, int V, int T, const Glyph16& s) {
    if (T == 0) return;
    Glyph16& f = Slot(set, JamoPosition::final, L, V, T);
    f = f & s & ~Slot(set, JamoPosition::initial, L, V, T) & ~keep[V][1];
  });
  each([&](int L, int V, int T, const Glyph16& s) {
    Glyph16& m = Slot(set, JamoPosition::medial, L, V, T);
    m = m & s & ~Slot(set, JamoPosition::initial, L, V, T);
    if (T > 0) m = m & ~Slot(set, JamoPosition::final, L, V, T);
  });
}

}  // namespace

int UniInitialVariant(int V, int T) { return kVowelClass[V] + (T > 0 ? 5 : 0); }
int UniMedialVariant(int L, int T) {
  return (L == 0 || L == 15 ? 0 : 1) + (T == 0 ? 0 : T == 4 ? 4 : 2);
}
int UniFinalVariant(int V) { return kFinalClass[V]; }

JamoParts UniParts(const UniJamoSet& set, int L, int V, int T) {
  JamoParts p;
  p.initial = set.initial[UniInitialVariant(V, T)][L];
  p.medial = set.medial[UniMedialVariant(L, T)][V];
  if (T > 0) p.final = set.final[UniFinalVariant(V)][T];
  return p;
}

void RecoverJamoSet(const Glyph16* syllables, UniJamoSet& set) {
  Intersect(syllables, set);
  for (int round = 0; round < 8; round++) {
    const UniJamoSet before = set;
    VotePosition(syllables, set, JamoPosition::medial);
    VotePosition(syllables, set, JamoPosition::final);
    VotePosition(syllables, set, JamoPosition::initial);
    if (std::memcmp(&before, &set, sizeof set) == 0) break;
  }
}

int CountUniExact(const Glyph16* syllables, const UniJamoSet& set) {
  int exact = 0;
  for (int L = 0; L < 19; L++)
    for (int V = 0; V < 21; V++)
      for (int T = 0; T < 28; T++) {
        const JamoParts p = UniParts(set, L, V, T);
        exact += (p.initial | p.medial | p.final) == syllables[SyllableIndex(L, V, T)];
      }
  return exact;
}
