// Base64 and zlib.
#include "tool/encoding.h"

#include <zlib.h>

#include "tool/refusal.h"

namespace {

// Turns bytes into base64 text and back, and runs zlib over whole buffers in memory. Both base64
// directions work on 24-bit groups, three bytes against four digits, and DigitValue is the inverse
// of this table. Bad input goes to Refuse with the file and the name of the piece.
constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DigitValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool Space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

}  // namespace

std::string Base64(const uint8_t* data, size_t size) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((size + 2) / 3 * 4);
  for (size_t i = 0; i < size; i += 3) {
    // Absent bytes count as zero bits. The single byte 0x4D gives the group 0x4D0000, digits 19
    // and 16, and so "TQ==".
    const uint32_t group = uint32_t(data[i]) << 16 | (i + 1 < size ? data[i + 1] << 8 : 0) |
                           (i + 2 < size ? data[i + 2] : 0);
    out += kDigits[group >> 18 & 63];
    out += kDigits[group >> 12 & 63];
    out += i + 1 < size ? kDigits[group >> 6 & 63] : '=';
    out += i + 2 < size ? kDigits[group & 63] : '=';
  }
  return out;
}

Bytes FromBase64(const std::string& file, const std::string& what, const std::string& text) {
  Bytes out;
  uint32_t group = 0;
  int digits = 0, padding = 0;
  for (char c : text) {
    if (Space(c)) continue;
    if (c == '=') {
      padding++;
      continue;
    }
    const int value = DigitValue(c);
    // Padding may only end the text, so a digit after "=" is refused.
    if (value < 0 || padding > 0) Refuse(file, what + " is not base64");
    group = group << 6 | uint32_t(value);
    if (++digits == 4) {
      out.push_back(uint8_t(group >> 16));
      out.push_back(uint8_t(group >> 8));
      out.push_back(uint8_t(group));
      digits = 0;
      group = 0;
    }
  }
  // One leftover digit holds 6 bits, too few for a byte, and needs its own test because "A==="
  // also adds up to 4.
  if (digits == 1 || (digits > 0 && digits + padding != 4) || (digits == 0 && padding > 0))
    Refuse(file, what + " is not base64");
  // Two digits hold 12 bits, of which the low 4 are filler: "TQ" is 19 * 64 + 16 = 1232, and 1232
  // >> 4 = 77 = 0x4D.
  if (digits == 2) out.push_back(uint8_t(group >> 4));
  if (digits == 3) {
    out.push_back(uint8_t(group >> 10));
    out.push_back(uint8_t(group >> 2));
  }
  return out;
}

// Level 6, as Tiled writes its layers: level 9 took most of to-tmx's time for little gain.
Bytes ZlibCompress(const Bytes& bytes) {
  // The worst case for this input; compress2 then sets size to the length really used.
  uLongf size = compressBound(uLong(bytes.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 6) != Z_OK)
    Refuse("zlib", "cannot compress");
  out.resize(size);
  return out;
}

Bytes Inflate(const std::string& file, const std::string& what, const Bytes& bytes, size_t size) {
  // The spare byte exposes a stream that holds more than size bytes, which would otherwise just
  // fill the buffer.
  Bytes out(size + 1);
  z_stream stream{};
  // 15 is the largest window, and adding 32 makes zlib detect a zlib or gzip header by itself.
  if (inflateInit2(&stream, 15 + 32) != Z_OK) Refuse(file, "cannot inflate " + what);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = uInt(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  const int result = inflate(&stream, Z_FINISH);
  const size_t produced = out.size() - stream.avail_out;
  inflateEnd(&stream);
  if (result != Z_STREAM_END)
    Refuse(file, what + " is not a complete zlib or gzip stream of the layer's size");
  if (produced != size) Refuse(file, what + " does not hold one gid for every cell");
  out.resize(size);
  return out;
}
