// A program that includes every header of the library may define globals of its own with
// the library's short names, of any type, and they stay its own: built once with
// PROGRAM_VALUE_TYPE double (which would not compile if the names clashed) and once with
// uint32_t (which would link, sharing the library's variables, if they were global).
#include <gtest/gtest.h>

#include <cstdint>

#include "lib/display.h"
#include "lib/draw.h"
#include "lib/fade.h"
#include "lib/font.h"
#include "lib/image.h"
#include "lib/jamo_variants.h"
#include "lib/johab.h"
#include "lib/keyboard.h"
#include "lib/mouse.h"
#include "lib/palette.h"
#include "lib/timer.h"

PROGRAM_VALUE_TYPE temp = 7;
PROGRAM_VALUE_TYPE mx = 7, my = 7;
PROGRAM_VALUE_TYPE table = 7, scan = 7, asci = 7, Bank = 7;

namespace {

TEST(ProgramGlobals, LibraryWritesLeaveTheProgramsOwnAlone) {
  tov::TimeDelay = 10;
  tov::TimeCount.store(1234);
  EXPECT_EQ(TimeFrame(), 123u);  // the library keeps its result in its own temp
  EXPECT_EQ(tov::temp, 123u);
  EXPECT_EQ(temp, PROGRAM_VALUE_TYPE(7));
  tov::TimeDelay = 0;
  tov::TimeCount.store(0);
}

TEST(ProgramGlobals, ProgramWritesLeaveTheLibrarysAlone) {
  tov::mx = 11;
  tov::my = 12;
  tov::scan[5].store(1);
  mx = my = scan = asci = Bank = table = 99;
  temp = 99;
  EXPECT_EQ(tov::mx, 11);
  EXPECT_EQ(tov::my, 12);
  EXPECT_EQ(tov::scan[5].load(), 1);
  EXPECT_EQ(tov::table[0][2], 1);  // the Johab field of the first initial
  tov::TimeDelay = 5;
  tov::TimeCount.store(50);
  EXPECT_EQ(TimeFrame(), 10u);
  EXPECT_EQ(temp, PROGRAM_VALUE_TYPE(99));
  tov::TimeDelay = 0;
  tov::TimeCount.store(0);
  tov::scan[5].store(0);
}

}  // namespace
