// Screen composition: the static frame, the view with grid and markers, the tile page,
// the changing texts. Fonts are made solid so every character is a filled 8x16 cell
// (Hangul 16x16) and text extents can be checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/screen.h"
#include "editor/state.h"
#include "editor_fixture.h"
#include "lib/font.h"

using tov::E_FONT, tov::H_FONT1, tov::H_FONT2, tov::H_FONT3;

namespace {

// SetUp leaves a composed frame behind in TempPage, so the frame test reads that page at once,
// while the other tests change the state and compose BackPage first. Ink is 255 and untouched
// background 0.
class Screen : public editor_test::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The fonts must be solid before SetMenu runs below, because it draws the labels into TempPage
    // with whatever glyphs are loaded at that moment.
    std::memset(E_FONT, 0xFF, sizeof E_FONT);
    std::memset(H_FONT1, 0xFF, sizeof H_FONT1);
    std::memset(H_FONT2, 0xFF, sizeof H_FONT2);
    std::memset(H_FONT3, 0xFF, sizeof H_FONT3);
    // Tile n becomes one flat colour from 1 to 200, so a tile pixel cannot be mistaken for
    // background (0) or ink (255). Tile 0 shows as 1, tile 100 as 101, and tile 200 as 1 again.
    for (int n = 0; n < TILE_COUNT; n++) std::memset(TileImage[n], n % 200 + 1, 256);
    std::strcpy(MapHeader.TileFileName, "SAMPLE.TIL");
    MapHeader.MaxX = 40;
    MapHeader.MaxY = 30;
    TileHeader.MaxTile = 150;
    SetMenu();
  }
  static uint8_t Temp(int x, int y) { return TempPage[y * 640 + x]; }
  static uint8_t Back(int x, int y) { return BackPage[y * 640 + x]; }
  // Where row y of BackPage has ink (255), from the first to the last, within [x1, x2].
  static std::pair<int, int> InkSpan(int y, int x1, int x2) {
    // A row without ink gives {-1, -1}. Gaps between the first and last ink pixel go unnoticed, so
    // the limits passed in must keep frame lines out of the span.
    int first = -1, last = -1;
    for (int x = x1; x <= x2; x++) {
      if (Back(x, y) != 255) continue;
      if (first < 0) first = x;
      last = x;
    }
    return {first, last};
  }
  // Needed where the changing texts are measured. Tests of the view or the tile page call
  // PutMainScreen alone.
  void Compose() {
    PutMainScreen();
    PutWorkScreen();
  }
};

TEST_F(Screen, FrameHasItsLinesAndLabelsAtTheirPlaces) {
  // Many probes come in pairs, one pixel on the edge of a text and one just beyond it, which pins
  // the extent. "SAMPLE.TIL" has 10 characters, 80 pixels, and centred on x 85 it covers 45 to
  // 124.
  struct Probe {
    int x, y;
    uint8_t value;
    const char* what;
  } probes[] = {
      {0, 320, 255, "outer border"},
      {639, 479, 255, "outer border corner"},
      {1, 400, 255, "second border"},
      {2, 400, 0, "inside the left column"},
      {170, 470, 255, "left column edge"},
      {86, 430, 255, "between the arrows"},
      {87, 450, 255, "tool button edge"},
      {270, 400, 255, "middle column edge"},
      {370, 400, 255, "button column edge"},
      {371, 400, 0, "right of the button column"},
      {300, 338, 255, "separator y 338"},
      {300, 428, 255, "separator y 428"},
      {45, 330, 255, "name starts at 45"},
      {44, 330, 0, "left of the name"},
      {124, 330, 255, "name ends at 124"},
      {125, 330, 0, "right of the name"},
      {304, 325, 255, "exit label"},
      {303, 325, 0, "left of the exit label"},
      {284, 415, 255, "grid switch label"},
      {37, 430, 255, "<-"},
      {216, 390, 255, "U"},
      {183, 435, 255, "X++"},
      {385, 395, 255, "credit line"},
      {608, 395, 255, "credit line end"},
      {609, 395, 0, "after the credit line"},
      {320, 100, 0, "rows 0..319 stay 0"},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(Temp(p.x, p.y), p.value) << p.what << " (" << p.x << "," << p.y << ")";
}

TEST_F(Screen, ViewRangeAndSizesAreCentred) {
  // The view is 40 by 20 cells, so a start at 110,130 ends at 150,150. That text has 19 bytes, 152
  // pixels, and spans 9 to 160. The sizes are centred on 220: "40" takes 16 pixels from 212, "150"
  // takes 24 from 208.
  struct Case {
    int16_t work_x, work_y;
    uint16_t max_x;
    int range_first, range_last;  // "(1,1)-(40,20)" is 13 bytes: 33..136
    int size_first, size_last;
  } cases[] = {
      {0, 0, 40, 85 - 52, 85 + 52 - 1, 212, 227},
      {110, 130, 150, 85 - 76, 85 + 76 - 1, 208, 231},  // "(111,131)-(150,150)"
  };
  for (const Case& c : cases) {
    WorkX = c.work_x;
    WorkY = c.work_y;
    MapHeader.MaxX = MapHeader.MaxY = c.max_x;
    Map[0][0].TileNum[0] = 0;
    Compose();
    // The limits 2..169 here and 171..269 below leave out the vertical frame lines at 1, 170 and
    // 270, which are ink too and would widen the span.
    EXPECT_EQ(InkSpan(470, 2, 169), std::make_pair(c.range_first, c.range_last)) << c.work_x;
    EXPECT_EQ(InkSpan(345, 171, 269), std::make_pair(c.size_first, c.size_last)) << c.max_x;
    EXPECT_EQ(InkSpan(377, 171, 269), std::make_pair(c.size_first, c.size_last)) << c.max_x;
  }
}

TEST_F(Screen, ToolNameIsCentredOn128) {
  // Each Hangul syllable is two bytes and 16 pixels wide, so 8 bytes make 64 pixels: 128 - 32 = 96
  // up to 159.
  DrawMode = 3;  // "채운사각", 8 bytes
  Compose();
  EXPECT_EQ(InkSpan(450, 88, 169), std::make_pair(96, 159));
}

TEST_F(Screen, GridMarkersAndLayers) {
  // The first index is the column. Cell (2,1) starts at pixel (32,16) and its marker covers
  // offsets 4 to 11, hence 36..43 by 20..27 in the probes below.
  Map[2][1].Galsu = 1;
  Map[3][1].Galsu = 2;  // not exactly 1: no marker
  Map[5][0].TileNum[1] = 9;
  struct Case {
    uint8_t mode, lineok, layer;
    int x, y;
    uint8_t value;
    const char* what;
  } cases[] = {
      {0, 0, 0, 16, 5, 255, "grid column"},
      {0, 0, 0, 5, 16, 255, "grid row"},
      {0, 0, 0, 5, 5, 1, "tile 0 inside a cell"},
      {0, 0, 0, 639, 5, 1, "no line at x 639"},
      {0, 0, 0, 5, 319, 1, "no line at y 319"},
      {0, 1, 0, 16, 5, 1, "grid hidden"},
      {5, 0, 0, 16, 5, 1, "no grid with the attribute tool"},
      {5, 0, 0, 36, 20, 255, "marker"},
      {5, 0, 0, 43, 27, 255, "marker corner"},
      {5, 0, 0, 35, 20, 1, "beside the marker"},
      {5, 0, 0, 52, 20, 1, "attribute 2"},
      {0, 0, 0, 40, 20, 1, "no marker outside the tool"},
      {0, 1, 1, 85, 5, 10, "layer 1 shows its own tile"},
      {0, 1, 0, 85, 5, 1, "layer 0 does not"},
  };
  for (const Case& c : cases) {
    DrawMode = c.mode;
    // Zero shows the grid and 1 hides it.
    LINEOK = c.lineok;
    WorkSurFace = c.layer;
    // The view has to be composed anew for every case: pixel (16,5) is a grid line in the first
    // case and must be plain tile again once the grid is hidden.
    PutMainScreen();
    EXPECT_EQ(Back(c.x, c.y), c.value) << c.what;
  }
}

TEST_F(Screen, TilePageShowsOnlyExistingTiles) {
  TileHeader.MaxTile = 120;
  // A page holds 10 by 5 tiles, so page 2 starts at tile 100. With 120 tiles, 20 are left, which
  // fill rows 0 and 1.
  PPMPPM = 2;
  MouseTile[0] = 7;
  MouseTile[1] = 44;
  PutMainScreen();
  EXPECT_EQ(Back(6, 342), 101);                          // tile 100
  EXPECT_EQ(Back(6 + 16 * 9 + 15, 342 + 16 + 15), 120);  // tile 119
  // TileImage has colours for the tiles past MaxTile as well, so 0 here proves that the count in
  // the header stops the drawing.
  for (int j = 2; j < 5; j++)
    for (int i = 0; i < 10; i++)
      EXPECT_EQ(Back(6 + 16 * i + 8, 342 + 16 * j + 8), 0) << i << "," << j;
  EXPECT_EQ(Back(2, 322), 8);     // left preview: tile 7
  EXPECT_EQ(Back(169, 337), 45);  // right preview: tile 44
}

TEST_F(Screen, CellBeyondTheTileBuffersShowsTheMarkerTile) {
  // With the grid hidden, 255 can come only from the checker of 4x4 squares that stands in for a
  // tile without a buffer.
  LINEOK = 1;
  Map[0][0].TileNum[0] = 1000;
  // The largest 16-bit number: taken as signed it would be -1 and slip under an upper limit.
  Map[1][0].TileNum[0] = 65535;
  PutMainScreen();
  EXPECT_EQ(Back(1, 1), 255);
  EXPECT_EQ(Back(5, 1), 0);
  EXPECT_EQ(Back(5, 5), 255);
  EXPECT_EQ(Back(17, 1), 255);
  EXPECT_EQ(Back(33, 1), 1);  // the next cell is tile 0 again
}

}  // namespace
