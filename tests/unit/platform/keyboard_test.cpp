// Keyboard bytes: one per IRQ 1, in order, port 60h holding each inside its handler; the
// default handler turns them into console keys.
#include <string>
#include <vector>
#include "machine_fixture.h"
#include "platform/machine/console.h"

namespace {

uint8_t g_seen[16];
int g_count = 0;
bool g_nested = false;
bool g_inside = false;

void RecordingHandler() {
  g_nested = g_nested || g_inside;
  g_inside = true;
  DisableInterrupts();  // as a real handler does; must not deadlock or deliver the next byte
  if (g_count < 16) g_seen[g_count++] = PortIn(0x60);
  IdleHint();
  PortOut(0x20, 0x20);
  EnableInterrupts();
  g_inside = false;
}

class KeyboardTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    g_count = 0;
    g_nested = g_inside = false;
  }
  static std::string Typed(const std::vector<uint8_t>& codes) {
    for (uint8_t c : codes) FeedKeyboardByte(c);
    std::string keys;
    while (ConsoleKeyAvailable()) keys += static_cast<char>(ConsoleReadKey());
    return keys;
  }
};

TEST_F(KeyboardTest, ExtendedKeyIsTwoInterruptsInOrder) {
  InterruptHandler old = GetInterruptVector(9);
  SetInterruptVector(9, RecordingHandler);
  FeedKeyboardByte(0xE0);
  FeedKeyboardByte(0x48);
  FeedKeyboardByte(0xC8);
  IdleHint();
  ASSERT_EQ(g_count, 3);
  EXPECT_EQ(g_seen[0], 0xE0);
  EXPECT_EQ(g_seen[1], 0x48);
  EXPECT_EQ(g_seen[2], 0xC8);
  EXPECT_FALSE(g_nested);
  EXPECT_EQ(PortIn(0x60), 0xC8);
  SetInterruptVector(9, old);
}

TEST_F(KeyboardTest, OwnHandlerThatDoesNotChainStarvesTheConsole) {
  InterruptHandler old = GetInterruptVector(9);
  SetInterruptVector(9, RecordingHandler);
  EXPECT_EQ(Typed({0x1E, 0x9E}), "");
  SetInterruptVector(9, old);
  EXPECT_EQ(Typed({0x1E, 0x9E}), "a");
}

struct TypingCase {
  std::vector<uint8_t> codes;
  const char* keys;
};

TEST_F(KeyboardTest, DefaultHandlerMakesUsLayoutKeys) {
  const TypingCase cases[] = {
      {{0x23, 0xA3, 0x17, 0x97}, "hi"},
      {{0x2A, 0x23, 0xA3, 0xAA, 0x17}, "Hi"},
      {{0x36, 0x02, 0x0D, 0x28, 0xB6, 0x02}, "!+\"1"},
      {{0x0E, 0x1C, 0x01, 0x39}, "\b\r\x1b "},
      {{0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x1C}, "\r"},  // arrow: nothing; keypad Enter
      {{0x0B, 0x0C, 0x33, 0x34, 0x35, 0x2B}, "0-,./\\"},
      // Ctrl with a letter: the BIOS control code, left or right Ctrl, shifted or not.
      {{0x1D, 0x2C, 0xAC, 0x9D, 0x2C}, "\x1az"},
      {{0xE0, 0x1D, 0x15, 0x2A, 0x1E, 0xAA, 0x02, 0xE0, 0x9D, 0x15},
       "\x19\x01"
       "1y"},
  };
  for (const TypingCase& c : cases) EXPECT_EQ(Typed(c.codes), c.keys);
}

TEST_F(KeyboardTest, ConsoleKeysComeInOrderAndReadKeyWaits) {
  FeedConsoleKey('x');
  FeedConsoleKey(13);
  EXPECT_TRUE(ConsoleKeyAvailable());
  EXPECT_EQ(ConsoleReadKey(), 'x');
  EXPECT_EQ(ConsoleReadKey(), 13);
  const uint64_t before = MachineNow();
  EXPECT_FALSE(ConsoleKeyAvailable());
  EXPECT_EQ(MachineNow() - before, kMillisecondUnits);
}

}  // namespace
