// Printable messages: \xNN for every byte outside printable ASCII.
#include "platform/hostfs/printable.h"

#include <cstdio>
#include <cstring>

namespace {

// One byte as a message shows it; returns its length (1 or 4).
int ShownByte(unsigned char c, char (&shown)[5]) {
  if (c >= 0x20 && c < 0x7F) {
    shown[0] = char(c);
    shown[1] = '\0';
    return 1;
  }
  // Byte 0x1B becomes the four characters \x1B, which with the ending NUL fill `shown` exactly.
  return std::snprintf(shown, sizeof shown, "\\x%02X", c);
}

}  // namespace

const char* PrintableText(const char* text, char* out, size_t size) {
  if (size == 0) return out;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  char shown[5];
  size_t whole = 0;
  for (const unsigned char* c = bytes; *c; ++c) whole += size_t(ShownByte(*c, shown));
  // With size 10, twelve plain letters give whole 12 and limit 6: six letters, three dots and the
  // NUL make 10. Text that does not fit a size of 4 or less comes out empty, without dots.
  const size_t limit = whole < size ? whole : (size > 4 ? size - 4 : 0);  // room for "..."
  size_t n = 0;
  for (const unsigned char* c = bytes; *c; ++c) {
    const size_t length = size_t(ShownByte(*c, shown));
    // An escape is never split: one that would pass the limit is left out whole.
    if (n + length > limit) break;
    std::memcpy(out + n, shown, length);
    n += length;
  }
  if (whole >= size && size > 4) {
    std::memcpy(out + n, "...", 3);
    n += 3;
  }
  out[n] = '\0';
  return out;
}

std::string Printable(const std::string& text) {
  std::string out;
  char shown[5];
  // Goes by the string's length, so a NUL inside is shown and does not end the text.
  for (const char c : text) {
    if (c == '\0') out += "\\x00";
    else out.append(shown, size_t(ShownByte(static_cast<unsigned char>(c), shown)));
  }
  return out;
}
