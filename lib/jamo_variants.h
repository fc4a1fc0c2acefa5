// The jamo of a Johab code, and which glyph variant each jamo of a syllable takes by the
// other jamo: tables and a constant-time lookup, with no state, shared by the font
// renderer and the generator of the font file.
#pragma once
#include <cstdint>

namespace tov {

// 5-bit field of a Johab code -> jamo index: row 0 initial, row 1 medial, row 2 final.
// clang-format off
inline constexpr uint8_t table[3][32] = {
    {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
     15, 16, 17, 18, 19, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 6, 7, 8, 9, 10, 11,
     0, 0, 12, 13, 14, 15, 16, 17, 0, 0, 18, 19, 20, 21, 0, 0},
    {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
     15, 16, 0, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 0, 0},
};

// Medial variant by initial index: row 0 without a final, row 1 with one.
inline constexpr uint8_t fsttable[2][20] = {
    {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1},
    {0, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 3, 3, 3},
};

// By medial index: row 0 the final variant, row 1 the initial variant without a final,
// row 2 the initial variant with one.
inline constexpr uint8_t midtable[3][22] = {
    {0, 0, 2, 0, 2, 1, 2, 1, 2, 3, 0, 2, 1, 3, 3, 1, 2, 1, 3, 3, 1, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 3, 3, 3, 1, 2, 4, 4, 4, 2, 1, 3, 0},
    {0, 5, 5, 5, 5, 5, 5, 5, 5, 6, 7, 7, 7, 6, 6, 7, 7, 7, 6, 6, 7, 5},
};
// clang-format on

// The variants of a syllable's three jamo, from their indices (final 0: none).
struct JamoVariants {
  int initial, medial, final;
};
constexpr JamoVariants JamoVariantsOf(int initial, int medial, int final) {
  const int with_final = final == 0 ? 0 : 1;
  return {midtable[1 + with_final][medial], fsttable[with_final][initial], midtable[0][medial]};
}

}  // namespace tov
