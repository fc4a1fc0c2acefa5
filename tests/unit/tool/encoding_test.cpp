// Base64 and zlib as TMX files hold them.
#include <gtest/gtest.h>

#include "tool/encoding.h"
#include "tool/refusal.h"

namespace {

TEST(Encoding, Base64RoundTripsEveryLengthAndRefusesOtherText) {
  // Lengths 0 to 6 cover each remainder modulo 3, so the text ends with no padding, with two '='
  // and with one. The line breaks and spaces around it must be skipped.
  for (size_t n = 0; n < 7; n++) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = uint8_t(0xF0 + i * 37);
    EXPECT_EQ(FromBase64("f", "x", "\n  " + Base64(b) + "\n"), b) << n;
  }
  EXPECT_EQ(Base64(Bytes{'M', 'a'}), "TWE=");
  for (const char* bad : {"TWE", "T===", "TW=E", "T!E=", "TWE=TWE="})
    EXPECT_THROW(FromBase64("f", "x", bad), Refused) << bad;
}

TEST(Encoding, InflateGivesExactlyTheLayersSize) {
  Bytes b(4000);
  for (size_t i = 0; i < b.size(); i++) b[i] = uint8_t(i / 3);
  const Bytes z = ZlibCompress(b);
  EXPECT_EQ(Inflate("f", "layer", z, b.size()), b);
  // The stated size must match exactly: one byte less or more is refused, and so is a stream cut
  // short by 3 bytes.
  EXPECT_THROW(Inflate("f", "layer", z, b.size() - 1), Refused);
  EXPECT_THROW(Inflate("f", "layer", z, b.size() + 1), Refused);
  EXPECT_THROW(Inflate("f", "layer", Bytes(z.begin(), z.end() - 3), b.size()), Refused);
}

}  // namespace
