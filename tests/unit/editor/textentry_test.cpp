// The single-line entry: keys, limits, Backspace, and the 20/1/19 cursor blink as it is
// presented on the screen of the emulated machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/state.h"
#include "editor/textentry.h"
#include "editor_fixture.h"
#include "lib/display.h"
#include "lib/font.h"
#include "platform/machine/backend.h"
#include "platform/machine/console.h"
#include "platform/machine/host.h"

using tov::E_FONT;

namespace {

// Records, at every poll of the machine, the colour of the cursor cell as the screen
// shows it, and types the queued keys at their polls.
struct TimedKey {
  int at_poll;
  uint8_t key;
};
std::vector<TimedKey> g_keys;
struct TimedButton {
  int at_poll;
  bool down;  // the left button
};
std::vector<TimedButton> g_buttons;
std::vector<int> g_shown;  // per poll: 255 all ink, 0 all background, -1 anything else
int g_cell_x, g_polls;
int g_unlike_polls;  // polls at which the screen did not show BackPage

int CellState() {
  const uint8_t* screen = VideoMemory();
  const uint8_t first = screen[245 * 640 + g_cell_x];
  for (int y = 245; y < 261; y++)
    for (int x = g_cell_x; x < g_cell_x + 8; x++)
      if (screen[y * 640 + x] != first || (first != 0 && first != 255)) return -1;
  return first;
}
void RecordingPoll() {
  g_polls++;
  for (const TimedKey& k : g_keys)
    if (k.at_poll == g_polls) FeedConsoleKey(k.key);
  for (const TimedButton& b : g_buttons)
    if (b.at_poll == g_polls) FeedMouseButton(0, b.down);
  if (GraphicsModeSet()) g_shown.push_back(CellState());
  g_unlike_polls += std::memcmp(VideoMemory(), BackPage, 640 * 480) != 0;
}
void NoShutdown() {}
const Backend kRecorder = {"recorder", nullptr, RecordingPoll, MachineSetVirtualTime, NoShutdown};

class Entry : public editor_test::EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    InitVesaMode();
    g_keys.clear();
    g_buttons.clear();
    g_shown.clear();
    g_polls = 0;
    g_unlike_polls = 0;
  }
  std::string Type(const std::string& keys, int max) {
    for (char c : keys) FeedConsoleKey(uint8_t(c));
    char buffer[300] = {};
    EnglishGet(244, 245, buffer, max, 255, 0);
    return buffer;
  }
};

TEST_F(Entry, KeysMakeTheText) {
  struct Case {
    std::string keys;
    int max;
    std::string text;
  } cases[] = {
      {"level1.map\r", 12, "LEVEL1.MAP"},
      {"ABCDEFGHIJKLM\r", 12, "ABCDEFGHIJKL"},      // the 13th is ignored
      {"ABCDEFGHIJKLM\bXY\r", 12, "ABCDEFGHIJKX"},  // room again after Backspace
      {"AB\bC\r", 12, "AC"},
      {"\b\bA\x1b"
       "B\r",
       12, "AB"},  // Backspace on empty, Escape
      {"\r", 12, ""},
      {"a b-1\r", 12, "A B-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Type(c.keys, c.max), c.text) << c.keys;
}

TEST_F(Entry, TypedTextIsDrawnAndBackspaceLeavesNoPixel) {
  std::memset(E_FONT, 0, sizeof E_FONT);
  for (int row = 0; row < 16; row++) {
    E_FONT[uint8_t('A')][row] = 0xFF;
    E_FONT[uint8_t('B')][row] = 0xF0;
  }
  Type("AB\b\r", 12);
  for (int x = 244; x < 252; x++) EXPECT_EQ(BackPage[250 * 640 + x], 255) << x;  // A
  // The B's cell holds only the cursor block, drawn or not, never half a glyph.
  const uint8_t first = BackPage[245 * 640 + 252];
  for (int y = 245; y < 261; y++)
    for (int x = 252; x < 260; x++) ASSERT_EQ(BackPage[y * 640 + x], first) << x << "," << y;
}

TEST_F(Entry, CursorBlinks20On1Kept19Off) {
  g_cell_x = 244;
  g_keys = {{1000, '\r'}};
  MachineSetBackend(&kRecorder);
  char buffer[300] = {};
  EnglishGet(244, 245, buffer, 12, 255, 0);
  // Runs of equal cell states, in polls.
  std::vector<std::pair<int, int>> runs;
  for (int s : g_shown) {
    ASSERT_NE(s, -1);
    if (runs.empty() || runs.back().first != s) runs.push_back({s, 0});
    runs.back().second++;
  }
  ASSERT_GE(runs.size(), 4u);
  // The block is on for 20 passes and kept for one more, then off for 19.
  EXPECT_EQ(runs[0].first, 255);
  EXPECT_EQ(runs[1].first, 0);
  const int on = runs[0].second, off = runs[1].second;
  EXPECT_EQ(on * 19, off * 21) << on << " polls on, " << off << " off";
  EXPECT_EQ(runs[2].second, on);
  EXPECT_EQ(runs[3].second, off);
}

// Every pass shows BackPage as it is then, the passes that change nothing of it included:
// typing, Backspace and the blink between them.
TEST_F(Entry, EveryPassShowsThePage) {
  std::memset(E_FONT, 0xFF, sizeof E_FONT);
  g_cell_x = 244;
  // A letter or a Backspace at every poll for a whole blink cycle and more: a key in
  // each phase of the blink.
  for (int poll = 1; poll <= 90; poll++) g_keys.push_back({poll, uint8_t(poll % 2 ? 'A' : '\b')});
  g_keys.push_back({150, '\r'});
  MachineSetBackend(&kRecorder);
  char buffer[300] = {};
  EnglishGet(244, 245, buffer, 12, 255, 0);
  EXPECT_EQ(std::string(buffer), "");
  EXPECT_GE(g_polls, 150);
  EXPECT_EQ(g_unlike_polls, 0);
}

// The press that opened the dialog may still be held when a message comes: its release
// does not end the message, a click made while the message shows does.
TEST_F(Entry, MessageWaitsForAClickOfItsOwn) {
  FeedMouseButton(0, true);
  g_buttons = {{5, false}, {20, true}, {25, false}};
  MachineSetBackend(&kRecorder);
  DialogMessage("x");
  EXPECT_GE(g_polls, 25);
}

TEST_F(Entry, MessageEndsWithAKey) {
  g_keys = {{10, 'a'}};
  MachineSetBackend(&kRecorder);
  DialogMessage("x");
  EXPECT_GE(g_polls, 10);
  EXPECT_FALSE(ConsoleKeyAvailable());
}

}  // namespace
