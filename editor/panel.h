// Where the controls of the screen are: the rectangles the menu frame is drawn along and
// the ones a click is tested against, written once for both.
#pragma once
#include <cstdint>

struct PanelRect {
  int16_t x1, y1, x2, y2;  // inclusive bounds
};

constexpr PanelRect kViewArea{0, 0, 639, 319};
constexpr PanelRect kTilePage{6, 342, 165, 421};  // 10 x 5 tiles of 16 pixels
constexpr PanelRect kPageBackButton{1, 428, 86, 444};
constexpr PanelRect kPageOnButton{86, 428, 170, 444};
constexpr PanelRect kToolButton{1, 445, 87, 461};
constexpr PanelRect kScrollLeftButton{170, 385, 200, 425};
constexpr PanelRect kScrollRightButton{240, 385, 270, 425};
constexpr PanelRect kScrollUpButton{200, 385, 240, 405};
constexpr PanelRect kScrollDownButton{200, 405, 240, 425};
constexpr PanelRect kGrowXButton{170, 425, 220, 452};
constexpr PanelRect kGrowYButton{220, 425, 270, 452};
constexpr PanelRect kShrinkXButton{170, 452, 220, 479};
constexpr PanelRect kShrinkYButton{220, 452, 270, 479};

// The button column: six cells of 18 pixels from the top of the panel.
enum MenuButton { kQuitButton, kSaveButton, kLoadButton, kLayerButton, kShowButton, kGridButton };
constexpr int MENU_BUTTONS = 6;
constexpr PanelRect MenuButtonRect(int k) {
  return {270, int16_t(320 + 18 * k), 370, int16_t(338 + 18 * k)};
}
