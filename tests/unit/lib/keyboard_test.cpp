// The keyboard handler on IRQ 1: held keys, first-press latches, prefixes, end of
// interrupt, and the functions over its tables.
#include <cstring>

#include "lib/keyboard.h"
#include "lib_fixture.h"
#include "platform/machine/console.h"
#include "platform/machine/interrupts.h"

using tov::asci, tov::press_key, tov::scan;

namespace {

// Each test runs with the handler installed on a freshly reset machine. The base SetUp comes first
// because it resets the machine and clears Org_KBD_Int, which must not happen under an installed
// handler.
class KeyboardTest : public LibTest {
 protected:
  void SetUp() override {
    LibTest::SetUp();
    // Read before the install, so it is the vector that uninstalling has to bring back.
    previous_ = GetInterruptVector(9);
    InstallKeyboardInterrupt();
  }
  void TearDown() override {
    UnInstallKeyboardInterrupt();
    LibTest::TearDown();
  }
  // One byte through port 60h and IRQ 1, handled before this returns.
  static void Key(uint8_t code) {
    // Feeding only queues the byte; the handler runs inside IdleHint.
    FeedKeyboardByte(code);
    IdleHint();
  }
  InterruptHandler previous_ = nullptr;
};

TEST_F(KeyboardTest, PressAndReleaseOfA) {
  Key(0x1E);
  EXPECT_EQ(scan[0x1E].load(), 1);
  EXPECT_EQ(asci[0x1E].load(), 1);
  EXPECT_EQ(press_key.load(), 1);
  // KeyDown gives 0 while the key is held and 1 once it is up.
  EXPECT_EQ(KeyDown(0x1E), 0);
  // 9Eh is 1Eh with bit 7 set, the release of the same key.
  Key(0x9E);
  EXPECT_EQ(scan[0x1E].load(), 0);
  EXPECT_EQ(asci[0x1E].load(), 1);  // the latch stays
  EXPECT_EQ(press_key.load(), 0);
  EXPECT_EQ(KeyDown(0x1E), 1);
}

TEST_F(KeyboardTest, RepeatsDoNotLatchAgain) {
  Key(0x1E);
  Key(0x1E);
  asci[0x1E].store(0);  // the program consumes the latch
  // scan[0x1E] is still 1, so this byte is a repeat and leaves the consumed latch at 0. Only a
  // release followed by a press sets it again.
  Key(0x1E);
  EXPECT_EQ(asci[0x1E].load(), 0);
  EXPECT_EQ(scan[0x1E].load(), 1);
  Key(0x9E);
  Key(0x1E);
  EXPECT_EQ(asci[0x1E].load(), 1);
}

TEST_F(KeyboardTest, PrefixByteIsAReleaseOfItsLowBits) {
  Key(0x60);
  ASSERT_EQ(scan[0x60].load(), 1);
  // E0h has bit 7 set and 60h in its low bits, so it clears the entry that the byte 60h has just
  // set.
  Key(0xE0);
  EXPECT_EQ(scan[0x60].load(), 0);
  EXPECT_EQ(press_key.load(), 0);
  Key(0x48);  // the extended up arrow shares the entry of the keypad's 8
  EXPECT_EQ(scan[0x48].load(), 1);
  EXPECT_EQ(asci[0x48].load(), 1);
  EXPECT_EQ(press_key.load(), 1);
}

TEST_F(KeyboardTest, EachByteReadsPort60hAndSendsEndOfInterrupt) {
  FeedKeyboardByte(0x1E);
  FeedKeyboardByte(0x9E);
  // Both bytes are queued before the trace starts, and each IdleHint then delivers one of them.
  // Reads and writes go into one list, so the order between them is checked too.
  TraceStart();
  IdleHint();
  IdleHint();
  std::vector<std::pair<TraceKind, PortWrite>> ports;
  for (int i = 0; i < TraceCount(); i++) {
    const TraceEvent& e = TraceAt(i);
    if (e.kind == TraceKind::PortIn || e.kind == TraceKind::PortOut)
      ports.push_back({e.kind, {e.port, e.value}});
  }
  const std::vector<std::pair<TraceKind, PortWrite>> expected = {
      {TraceKind::PortIn, {0x60, 0x1E}},
      {TraceKind::PortOut, {0x20, 0x20}},
      {TraceKind::PortIn, {0x60, 0x9E}},
      {TraceKind::PortOut, {0x20, 0x20}}};
  EXPECT_EQ(ports, expected);
}

TEST_F(KeyboardTest, InstalledHandlerKeepsKeysFromTheConsoleUntilUninstalled) {
  EXPECT_EQ(GetInterruptVector(9), &Multi_Key);
  Key(0x1E);
  Key(0x9E);
  EXPECT_FALSE(ConsoleKeyAvailable());
  UnInstallKeyboardInterrupt();
  EXPECT_EQ(GetInterruptVector(9), previous_);
  Key(0x1E);
  Key(0x9E);
  ASSERT_TRUE(ConsoleKeyAvailable());
  EXPECT_EQ(ConsoleReadKey(), 'a');
  InstallKeyboardInterrupt();  // for TearDown
}

TEST_F(KeyboardTest, InitKeyAndSaveKeyBuffer) {
  Key(0x01);
  Key(0x39);
  Key(0x7F);
  // Two bytes longer than the 128 entries: the EEh left in them shows that the copy stops after
  // entry 7Fh.
  uint8_t buffer[130];
  std::memset(buffer, 0xEE, sizeof buffer);
  SaveKeyBuffer(buffer);
  for (int i = 0; i < 128; i++) EXPECT_EQ(buffer[i], scan[i].load()) << i;
  EXPECT_EQ(buffer[0x7F], 1);
  EXPECT_EQ(buffer[128], 0xEE);
  EXPECT_EQ(buffer[129], 0xEE);
  InitKey();
  for (int i = 0; i < 128; i++) {
    ASSERT_EQ(scan[i].load(), 0);
    ASSERT_EQ(asci[i].load(), 0);
  }
}

TEST_F(KeyboardTest, GetchClearsThenReturnsOnANewPress) {
  scan[0x05].store(1);  // held before the call: forgotten
  asci[0x05].store(1);
  // Queued but not yet handled, so the press arrives inside Getch, after its clearing. With Key()
  // the press would be cleared as well and Getch would be left waiting.
  FeedKeyboardByte(0x1E);
  Getch();
  EXPECT_EQ(scan[0x05].load(), 0);
  EXPECT_EQ(asci[0x05].load(), 0);
  EXPECT_EQ(scan[0x1E].load(), 1);
  EXPECT_EQ(asci[0x1E].load(), 1);
}

}  // namespace
