/*
 * Picks one recovered shape for each glyph slot of the layout by repeated local improvement. A
 * slot gathers the shapes its syllables offer, starts with the one used most, and is then decided
 * again against the current glyphs of the other slots, until a round changes nothing. A choice is
 * judged by composing the affected syllables and adding up wrong pixels and penalties for new
 * contact between jamo. The slot table is static and shared, so two fits must not run at the same
 * time.
 */
#include "tools/jamo_layout.h"

namespace {

constexpr int kTouchPenalty = 64;  // in wrong pixels
constexpr int kMaxCandidates = 8;

// Growing one side by a pixel makes overlapping ink and ink side by side or one above the other
// both count; ink that meets only at a corner does not.
bool Touch(const Glyph16& a, const Glyph16& b) { return !(Grow(a) & b).Empty(); }

// True when two of our parts touch where Unifont's parts of the syllable do not.
bool NewTouch(const JamoParts& ours, const JamoParts& uni) {
  // Each pair is compared with the same pair in Unifont, so a contact excuses only itself. Without
  // a final both final glyphs are blank and the last two tests come out false.
  return (Touch(ours.initial, ours.medial) && !Touch(uni.initial, uni.medial)) ||
         (Touch(ours.initial, ours.final) && !Touch(uni.initial, uni.final)) ||
         (Touch(ours.medial, ours.final) && !Touch(uni.medial, uni.final));
}

JamoParts LayoutParts(const LayoutFont& font, int L, int V, int T) {
  const LayoutVariants v = LayoutVariantsOf(L, V, T);
  JamoParts p;
  // L and V count from 0 while index 0 in the layout means no jamo, hence the + 1. T already uses
  // 0 for no final.
  p.initial = font.initial[v.initial][L + 1];
  p.medial = font.medial[v.medial][V + 1];
  if (T > 0) p.final = font.final[v.final][T];
  return p;
}

int SyllableCost(const Glyph16* syllables, const UniJamoSet& uni, const JamoParts& ours, int L,
                 int V, int T) {
  const Glyph16 s = syllables[SyllableIndex(L, V, T)];
  // The XOR counts missing ink and surplus ink alike.
  const int wrong = ((ours.initial | ours.medial | ours.final) ^ s).Count();
  // The penalty is charged once per syllable, however many pairs touch: 5 wrong pixels with a new
  // contact cost 69.
  return wrong + (NewTouch(ours, UniParts(uni, L, V, T)) ? kTouchPenalty : 0);
}

enum JamoPosition { kInitial, kMedial, kFinal };

// One slot of our layout: the syllables that use it and the shapes they offer.
struct Slot {
  JamoPosition position;
  int variant, index;
  Glyph16 candidate[kMaxCandidates];
  int uses[kMaxCandidates];
  int count;
};

bool UsesSlot(const Slot& slot, int L, int V, int T) {
  const LayoutVariants v = LayoutVariantsOf(L, V, T);
  if (slot.position == kInitial) return v.initial == slot.variant && L + 1 == slot.index;
  if (slot.position == kMedial) return v.medial == slot.variant && V + 1 == slot.index;
  return T > 0 && v.final == slot.variant && T == slot.index;
}

Glyph16& SlotGlyph(LayoutFont& font, const Slot& slot) {
  if (slot.position == kInitial) return font.initial[slot.variant][slot.index];
  if (slot.position == kMedial) return font.medial[slot.variant][slot.index];
  return font.final[slot.variant][slot.index];
}

// Collects the distinct recovered shapes of the slot's syllables, with their use counts.
void CollectCandidates(const UniJamoSet& uni, Slot& slot) {
  slot.count = 0;
  for (int L = 0; L < 19; L++)
    for (int V = 0; V < 21; V++)
      for (int T = 0; T < 28; T++) {
        if (!UsesSlot(slot, L, V, T)) continue;
        const JamoParts p = UniParts(uni, L, V, T);
        const Glyph16& g = slot.position == kInitial  ? p.initial
                           : slot.position == kMedial ? p.medial
                                                      : p.final;
        int k = 0;
        while (k < slot.count && !(slot.candidate[k] == g)) k++;
        if (k == slot.count) {
          // With the table full, a further new shape is dropped along with its uses, while shapes
          // already held go on being counted.
          if (slot.count == kMaxCandidates) continue;
          slot.candidate[slot.count] = g;
          slot.uses[slot.count++] = 0;
        }
        slot.uses[k]++;
      }
}

// Total cost of the slot's syllables with candidate k in place.
int CandidateCost(const Glyph16* syllables, const UniJamoSet& uni, LayoutFont& font,
                  const Slot& slot, int k) {
  // The candidate stays in the font afterwards, so the caller must store its final choice itself.
  SlotGlyph(font, slot) = slot.candidate[k];
  int cost = 0;
  for (int L = 0; L < 19; L++)
    for (int V = 0; V < 21; V++)
      for (int T = 0; T < 28; T++)
        if (UsesSlot(slot, L, V, T))
          cost += SyllableCost(syllables, uni, LayoutParts(font, L, V, T), L, V, T);
  return cost;
}

// Puts the cheapest candidate in place; true when the slot's glyph changed.
bool ChooseBest(const Glyph16* syllables, const UniJamoSet& uni, LayoutFont& font,
                const Slot& slot) {
  // Saved before the trials, because CandidateCost overwrites the slot.
  const Glyph16 before = SlotGlyph(font, slot);
  int best = 0, best_cost = -1;
  for (int k = 0; k < slot.count; k++) {
    const int cost = CandidateCost(syllables, uni, font, slot, k);
    // On a tie the earlier candidate stays. A slot therefore changes only to a lower cost or, at
    // equal cost, to an earlier candidate, so ties cannot send the rounds in circles.
    if (best_cost < 0 || cost < best_cost) best = k, best_cost = cost;
  }
  SlotGlyph(font, slot) = slot.candidate[best];
  return !(before == slot.candidate[best]);
}

// 152 + 84 + 108 = 344 slots; index 0, no jamo, gets none.
constexpr int kSlotCount = 8 * 19 + 4 * 21 + 4 * 27;
Slot slots[kSlotCount];

int MakeSlots(const UniJamoSet& uni) {
  int n = 0;
  for (int v = 0; v < 8; v++)
    for (int i = 1; i <= 19; i++) slots[n++] = Slot{kInitial, v, i, {}, {}, 0};
  for (int v = 0; v < 4; v++)
    for (int i = 1; i <= 21; i++) slots[n++] = Slot{kMedial, v, i, {}, {}, 0};
  for (int v = 0; v < 4; v++)
    for (int i = 1; i <= 27; i++) slots[n++] = Slot{kFinal, v, i, {}, {}, 0};
  // The candidates depend only on the recovered set, not on the font being fitted, so collecting
  // them once is enough.
  for (int s = 0; s < n; s++) CollectCandidates(uni, slots[s]);
  return n;
}

}  // namespace

LayoutVariants LayoutVariantsOf(int L, int V, int T) {
  return tov::JamoVariantsOf(L + 1, V + 1, T);
}

void FitLayout(const Glyph16* syllables, const UniJamoSet& uni, LayoutFont& font) {
  // Index 0 and any slot that no syllable uses keep the blank glyph set here.
  font = LayoutFont{};
  const int n = MakeSlots(uni);
  // Start from the shape most syllables of each slot use, then improve slot by slot
  // until no choice changes.
  for (int s = 0; s < n; s++) {
    int most = 0;
    for (int k = 1; k < slots[s].count; k++)
      if (slots[s].uses[k] > slots[s].uses[most]) most = k;
    if (slots[s].count > 0) SlotGlyph(font, slots[s]) = slots[s].candidate[most];
  }
  for (int round = 0; round < 20; round++) {
    bool changed = false;
    // A new choice is in the font at once, so later slots of the same round are judged against it.
    // Slots with a single candidate have nothing to decide.
    for (int s = 0; s < n; s++)
      if (slots[s].count > 1) changed |= ChooseBest(syllables, uni, font, slots[s]);
    if (!changed) break;
  }
}

LayoutFigures MeasureLayout(const Glyph16* syllables, const UniJamoSet& uni,
                            const LayoutFont& font) {
  LayoutFigures f{0, 0, 0};
  for (int L = 0; L < 19; L++)
    for (int V = 0; V < 21; V++)
      for (int T = 0; T < 28; T++) {
        const JamoParts ours = LayoutParts(font, L, V, T);
        const bool exact =
            (ours.initial | ours.medial | ours.final) == syllables[SyllableIndex(L, V, T)];
        f.exact += exact;
        f.exact_no_final += exact && T == 0;
        f.touching += NewTouch(ours, UniParts(uni, L, V, T));
      }
  return f;
}

void LayoutToBytes(const LayoutFont& font, uint8_t out[HFONT_SIZE]) {
  // The glyphs at index 0 are written too, which keeps the offsets regular: (8 * 20 + 4 * 22 + 4 *
  // 28) * 32 = 360 * 32 = 11520 bytes.
  uint8_t* p = out;
  for (auto& variant : font.initial)
    for (const Glyph16& g : variant) GlyphToBytes(g, p), p += 32;
  for (auto& variant : font.medial)
    for (const Glyph16& g : variant) GlyphToBytes(g, p), p += 32;
  for (auto& variant : font.final)
    for (const Glyph16& g : variant) GlyphToBytes(g, p), p += 32;
}
