// Pixels, lines, boxes, fills, the stipple and the colour remap on a Page, and that none
// of them writes outside the Page.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "guarded_page.h"
#include "lib/draw.h"

namespace {

// Runs the drawing calls on a Page with guard bytes around it and compares the pixels that changed
// with a list or with rectangles whose corners are inclusive. Each test gets a fresh GuardedPage,
// and page points into it, so g has to be declared first. TearDown checks the guards after every
// test, also in the parameterized suites derived from this class, so the tests themselves only
// look at what happened inside the Page.
class Draw : public ::testing::Test {
 protected:
  GuardedPage g;
  uint8_t* page = g.page;
  void TearDown() override { EXPECT_TRUE(g.GuardIntact()) << "a write outside the Page"; }
};

// A point halfway between two pixels stays with the end of smaller x, or of smaller y on a steep
// line. From (0, 0) to (4, 2) the height at x = 1 is 0.5 and stays 0; from (0, 2) to (4, 0) it is
// 1.5 and stays 2. The listed lines drawn both ways give the same pixels, so the result must not
// depend on which end comes first.
struct LineCase {
  int x1, y1, x2, y2;
  PixelSet pixels;
};

class Line : public Draw, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Line, DrawsExactlyTheseListedPixels) {
  const LineCase& c = GetParam();
  PutLine(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
          static_cast<int16_t>(c.y2), 7, page);
  EXPECT_EQ(g.Changed(), c.pixels);
  // Changed tells where something was drawn, not in which colour.
  for (const Pixel& p : c.pixels) EXPECT_EQ(g.At(p.first, p.second), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Draw, Line,
    ::testing::Values(
        LineCase{0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        LineCase{0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        LineCase{0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        LineCase{0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        LineCase{0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        LineCase{5, 5, 5, 5, {{5, 5}}}, LineCase{10, 5, 2, 5, Rectangle(2, 5, 10, 5)},
        LineCase{3, 9, 3, 1, Rectangle(3, 1, 3, 9)},
        // Ends ordered oppositely in x and y: the true line between them, either way round.
        LineCase{0, 2, 4, 0, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},
        LineCase{4, 0, 0, 2, {{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}},
        LineCase{2, 0, 0, 4, {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}}},
        LineCase{0, 3, 3, 0, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}}));

TEST_F(Draw, PixelReadsBackAndClearPageFillsAll) {
  PutPixel(639, 479, 42, page);
  PutPixel(0, 0, 43, page);
  EXPECT_EQ(GetPixel(639, 479, page), 42);
  EXPECT_EQ(GetPixel(0, 0, page), 43);
  EXPECT_EQ(g.Changed(), (PixelSet{{0, 0}, {639, 479}}));
  ClearPage(9, page);
  EXPECT_TRUE(g.Changed(9).empty());
}

TEST_F(Draw, MenuFrameBox) {
  PutBox(0, 320, 639, 479, 255, page);
  EXPECT_EQ(
      Mismatch(g, {{0, 320, 639, 320}, {0, 479, 639, 479}, {0, 320, 0, 479}, {639, 320, 639, 479}}),
      "");
  EXPECT_EQ(g.At(639, 479), 255);
}

TEST_F(Draw, BoxOfOneColumnAndUpsideDownBox) {
  // Left and right side fall on the same column, and the top and bottom rows are one pixel wide.
  PutBox(5, 10, 5, 14, 3, page);
  EXPECT_EQ(g.Changed(), Rectangle(5, 10, 5, 14));
  ClearPage(0, page);
  PutBox(20, 30, 23, 25, 3, page);  // y2 < y1: both edge rows, no sides
  PixelSet expected = Rectangle(20, 30, 23, 30);
  expected.merge(Rectangle(20, 25, 23, 25));
  EXPECT_EQ(g.Changed(), expected);
  ClearPage(0, page);
  PutBox(30, 5, 10, 6, 3, page);  // x2 < x1 - 1: no spans, only the side pixels
  EXPECT_EQ(g.Changed(), (PixelSet{{30, 5}, {10, 5}, {30, 6}, {10, 6}}));
}

// Spans and rows that run backwards draw nothing, unlike PutBox, which still sets its edges. Boxes
// that reach past the Page are cut to it: -5 to 3 becomes 0 to 3.
struct FillCase {
  std::string name;
  int x1, y1, x2, y2;
  Region pixels;
};

class Fill : public Draw, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fill, FillsTheseRows) {
  const FillCase& c = GetParam();
  PutFillBox(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
             static_cast<int16_t>(c.y2), 11, page);
  EXPECT_EQ(Mismatch(g, c.pixels), "");
}

INSTANTIATE_TEST_SUITE_P(
    Draw, Fill,
    ::testing::Values(FillCase{"Block", 3, 4, 6, 5, {{3, 4, 6, 5}}},
                      FillCase{"OnePixel", 7, 8, 7, 8, {{7, 8, 7, 8}}},
                      FillCase{"RowsUpsideDown", 3, 9, 6, 8, {}},
                      FillCase{"EmptySpans", 10, 1, 9, 4, {}},
                      FillCase{"ReversedSpans", 30, 1, 10, 4, {}},
                      FillCase{"WholeLastRow", 0, 479, 639, 479, {{0, 479, 639, 479}}},
                      FillCase{"CutAtTheCorner", -5, -5, 3, 2, {{0, 0, 3, 2}}},
                      FillCase{"CutAtTheRight", 600, 10, 700, 11, {{600, 10, 639, 11}}},
                      FillCase{"CutAtTheBottom", 630, 470, 32767, 32767, {{630, 470, 639, 479}}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST_F(Draw, StockBlockIsAnchoredToThePage) {
  StockBlock(0, 0, 1, 1, 5, page);
  EXPECT_EQ(g.Changed(), (PixelSet{{0, 0}, {1, 1}}));
  ClearPage(0, page);
  // The pattern follows x + y on the Page, not the block's corner: from (1, 0) the even sums are
  // (2, 0) and (1, 1), where counting from the corner would give (1, 0) and (2, 1). Blocks that
  // touch therefore continue one pattern.
  StockBlock(1, 0, 2, 1, 5, page);
  EXPECT_EQ(g.Changed(), (PixelSet{{2, 0}, {1, 1}}));
  ClearPage(0, page);
  StockBlock(10, 20, 13, 22, 5, page);
  PixelSet expected;
  for (const Pixel& p : Rectangle(10, 20, 13, 22)) {
    if ((p.first + p.second) % 2 == 0) expected.insert(p);
  }
  EXPECT_EQ(g.Changed(), expected);
}

TEST_F(Draw, SelopanRemapsEachPixelOnce) {
  // 251 does not divide the row length, so pixels one above the other differ as well as
  // neighbours. Values end at 250, so adding 1 never wraps.
  for (int i = 0; i < PAGE_SIZE; i++) page[i] = static_cast<uint8_t>(i % 251);
  std::vector<uint8_t> before(page, page + PAGE_SIZE);
  uint8_t identity[256], zero[256] = {}, next[256];
  for (int i = 0; i < 256; i++) {
    identity[i] = static_cast<uint8_t>(i);
    next[i] = static_cast<uint8_t>(i + 1);
  }
  Selopan(0, 0, 639, 479, identity, page);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), page));

  // This table is the one that reveals a pixel remapped twice: (5, 6) holds 3845 % 251 = 80 and
  // must become 81, not 82. The identity and zero tables give the same result however often they
  // are applied.
  Selopan(5, 6, 9, 8, next, page);
  EXPECT_EQ(g.At(5, 6), static_cast<uint8_t>(before[6 * 640 + 5] + 1));
  EXPECT_EQ(g.At(9, 8), static_cast<uint8_t>(before[8 * 640 + 9] + 1));
  EXPECT_EQ(g.At(10, 8), before[8 * 640 + 10]);

  Selopan(100, 200, 199, 299, zero, page);
  // The loops go one pixel beyond the block on each side to catch an edge that is off by one. The
  // earlier remap lies elsewhere, so before still holds for this area.
  for (int y = 199; y <= 300; y++) {
    for (int x = 99; x <= 200; x++) {
      const bool inside = x >= 100 && x <= 199 && y >= 200 && y <= 299;
      ASSERT_EQ(g.At(x, y), inside ? 0 : before[y * 640 + x]) << x << "," << y;
    }
  }
}

// Calls that reach past the Page: nothing outside it changes, and inside it exactly the
// pixels that lie in the Page.
struct ClipCase {
  std::string name;
  std::function<void(uint8_t*)> draw;
  Region pixels;
};

class Clip : public Draw, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(Clip, DropsPixelsOutsideThePage) {
  GetParam().draw(page);
  // The guards alone would not be enough: x = 640 in row 0 is the same byte as x = 0 in row 1,
  // which lies inside the Page.
  EXPECT_EQ(Mismatch(g, GetParam().pixels), "");
}

// Parts outside are dropped, not moved to the border: the box from (637, 477) to (642, 482) keeps
// its top row and left side but gets no right side or bottom. The line across everything spans
// 65535 columns, more than a signed 16-bit difference can hold.
INSTANTIATE_TEST_SUITE_P(
    Draw, Clip,
    ::testing::Values(
        ClipCase{"PixelLeft", [](uint8_t* p) { PutPixel(-1, 0, 1, p); }, {}},
        ClipCase{"PixelRight", [](uint8_t* p) { PutPixel(640, 0, 1, p); }, {}},
        ClipCase{"PixelBelow", [](uint8_t* p) { PutPixel(0, 480, 1, p); }, {}},
        ClipCase{"PixelFarAway", [](uint8_t* p) { PutPixel(-32768, 32767, 1, p); }, {}},
        ClipCase{"LineThroughTheCorner",
                 [](uint8_t* p) { PutLine(-10, -10, 3, 3, 1, p); },
                 {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}},
        ClipCase{"LineOffTheRight",
                 [](uint8_t* p) { PutLine(636, 7, 700, 7, 1, p); },
                 {{636, 7, 639, 7}}},
        ClipCase{"LineAcrossEverything",
                 [](uint8_t* p) { PutLine(-32768, 479, 32767, 479, 1, p); },
                 {{0, 479, 639, 479}}},
        ClipCase{"BoxAroundThePage", [](uint8_t* p) { PutBox(-1, -1, 640, 480, 1, p); }, {}},
        ClipCase{"BoxOverTheEdge",
                 [](uint8_t* p) { PutBox(637, 477, 642, 482, 1, p); },
                 {{637, 477, 639, 477}, {637, 477, 637, 479}}},
        ClipCase{"FillHuge",
                 [](uint8_t* p) { PutFillBox(-32768, -32768, 32767, 32767, 1, p); },
                 {{0, 0, 639, 479}}},
        ClipCase{"StockOverTheEdge",
                 [](uint8_t* p) { StockBlock(638, 478, 700, 500, 1, p); },
                 {{638, 478, 638, 478}, {639, 479, 639, 479}}},
        ClipCase{"SelopanOverTheEdge",
                 [](uint8_t* p) {
                   static uint8_t ones[256];
                   // Everything maps to 1, so the remapped pixels stand out on a Page that starts
                   // as zeros.
                   std::memset(ones, 1, sizeof ones);
                   Selopan(-3, 478, 1, 600, ones, p);
                 },
                 {{0, 478, 1, 479}}}),
    [](const ::testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

}  // namespace
