// Fuzz target: the font reader. The input is byte 0 (bit 0: no Hangul file, bit 1: no
// Latin file), bytes 1..2 the Hangul file's length (little-endian, cut to what follows),
// then the Hangul file and the Latin file. The tables take each file as far as it goes
// and keep the rest; the result is 0 when both were complete, else 1 for the Hangul file,
// 2 for the Latin one.
#include <algorithm>
#include <cstring>

#include "lib/font.h"
#include "platform/machine/host.h"
#include "tests/fuzz/fuzz_files.h"

using tov::E_FONT, tov::H_FONT1, tov::H_FONT2, tov::H_FONT3;

namespace {

constexpr size_t kHangulBytes = sizeof H_FONT1 + sizeof H_FONT2 + sizeof H_FONT3;
constexpr size_t kLatinBytes = sizeof E_FONT;
static_assert(kHangulBytes == 11520 && kLatinBytes == 4096);

bool g_ready;
std::string g_hangul_path, g_latin_path;

// Tables filled with a pattern that no read leaves in place by chance.
void FillTables() {
  std::memset(H_FONT1, 0x11, sizeof H_FONT1);
  std::memset(H_FONT2, 0x22, sizeof H_FONT2);
  std::memset(H_FONT3, 0x33, sizeof H_FONT3);
  std::memset(E_FONT, 0x44, sizeof E_FONT);
}

// Byte i of the Hangul file, as the tables hold it (they lie in the file's order).
uint8_t HangulTableByte(size_t i) {
  if (i < sizeof H_FONT1) return (&H_FONT1[0][0][0])[i];
  i -= sizeof H_FONT1;
  if (i < sizeof H_FONT2) return (&H_FONT2[0][0][0])[i];
  return (&H_FONT3[0][0][0])[i - sizeof H_FONT2];
}

uint8_t HangulPattern(size_t i) {
  return i < sizeof H_FONT1 ? 0x11 : i < sizeof H_FONT1 + sizeof H_FONT2 ? 0x22 : 0x33;
}

// The tables hold the file's bytes as far as it went (none when it is missing), then
// their earlier pattern.
bool TakenAsFarAsItGoes(bool hangul, const uint8_t* file, size_t got) {
  const size_t total = hangul ? kHangulBytes : kLatinBytes;
  for (size_t i = 0; i < total; i++) {
    const uint8_t now = hangul ? HangulTableByte(i) : (&E_FONT[0][0])[i];
    const uint8_t want = i < got ? file[i] : hangul ? HangulPattern(i) : 0x44;
    if (now != want) return false;
  }
  return true;
}

bool Untouched() { return TakenAsFarAsItGoes(false, nullptr, 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  if (!g_ready) {
    MachineReset(MachineSettings{});
    g_hangul_path = FuzzFolder() + "/HFONT.FNT";
    g_latin_path = FuzzFolder() + "/EFONT.FNT";
    g_ready = true;
  }
  const bool no_hangul = data[0] & 1, no_latin = data[0] & 2;
  const size_t hangul_size = std::min<size_t>(data[1] | data[2] << 8, size - 3);
  const uint8_t* hangul = data + 3;
  const uint8_t* latin = hangul + hangul_size;
  const size_t latin_size = size - 3 - hangul_size;
  FuzzRemove("HFONT.FNT");
  FuzzRemove("EFONT.FNT");
  if (!no_hangul) FuzzWrite("HFONT.FNT", hangul, hangul_size);
  if (!no_latin) FuzzWrite("EFONT.FNT", latin, latin_size);
  FillTables();
  const int result = ReadFont(g_hangul_path.c_str(), g_latin_path.c_str());

  const bool hangul_whole = !no_hangul && hangul_size >= kHangulBytes;
  const bool latin_whole = !no_latin && latin_size >= kLatinBytes;
  const int expected = !hangul_whole ? 1 : !latin_whole ? 2 : 0;
  FuzzCheck(result == expected, "ReadFont's result does not name the first incomplete file");
  FuzzCheck(TakenAsFarAsItGoes(true, hangul, no_hangul ? 0 : hangul_size),
            "the Hangul tables are not the file's bytes as far as it went");
  // After a Hangul file that fell short the Latin one may or may not have been read.
  const bool latin_read = TakenAsFarAsItGoes(false, latin, no_latin ? 0 : latin_size);
  FuzzCheck(latin_read || (result == 1 && Untouched()),
            "the Latin table is not the file's bytes as far as it went");
  return 0;
}
