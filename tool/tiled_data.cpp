// Tile layer data in every form Tiled writes: XML elements (read by the TMX reader), CSV,
// and base64 of little-endian gids, plain or compressed with zlib, gzip or zstd.
#include <zstd.h>

#include <algorithm>

#include "tool/encoding.h"
#include "tool/refusal.h"
#include "tool/tiled_read.h"

namespace {

// Turns the text of a tile layer into one 32-bit gid for every cell. CSV text is cut at its
// commas, and each item is trimmed and parsed as a decimal number. Base64 text is decoded,
// decompressed where a compression is named, and joined four bytes at a time. Both ways refuse the
// file when the number of gids is not the cell count.
bool Space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

std::string Trimmed(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && Space(text[begin])) begin++;
  while (end > begin && Space(text[end - 1])) end--;
  return text.substr(begin, end - begin);
}

Bytes Unzstd(const std::string& file, const std::string& what, const Bytes& bytes, size_t size) {
  // The spare byte makes a stream one byte too long show up as produced == size + 1; a longer one
  // makes ZSTD_decompress fail for want of room.
  Bytes out(size + 1);
  const size_t produced = ZSTD_decompress(out.data(), out.size(), bytes.data(), bytes.size());
  if (ZSTD_isError(produced)) Refuse(file, what + " is not a complete zstd stream");
  if (produced != size) Refuse(file, what + " does not hold one gid for every cell");
  out.resize(size);
  return out;
}

}  // namespace

uint32_t GidOf(const std::string& file, const std::string& layer, const std::string& text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  // strtoull would take a minus sign and wrap the number round, hence the test for '-'. The limit
  // is the full 32 bits because a gid carries its flip flags in the top ones.
  if (text.empty() || *end != 0 || text[0] == '-' || value > 0xFFFFFFFFull)
    Refuse(file, "layer " + layer + " holds the gid \"" + text + "\"");
  return uint32_t(value);
}

std::vector<uint32_t> CsvGids(const std::string& file, const std::string& layer,
                              const std::string& text, size_t cells) {
  std::vector<uint32_t> gids;
  gids.reserve(cells);
  // Stops once it has one gid more than cells, enough for the check below to see the excess. In
  // "1,2," the last pass starts at the end of the text and skips the empty item; in "1,,2" the
  // empty item reaches GidOf and is refused.
  for (size_t start = 0; start <= text.size() && gids.size() <= cells;) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = Trimmed(text.substr(start, comma - start));
    // Tiled may end the list with a comma.
    if (!(item.empty() && comma == text.size() && !gids.empty()))
      gids.push_back(GidOf(file, layer, item));
    start = comma + 1;
  }
  if (gids.size() != cells)
    Refuse(file, "layer " + layer + " does not hold one gid for every cell");
  return gids;
}

std::vector<uint32_t> Base64Gids(const std::string& file, const std::string& layer,
                                 const std::string& compression, const std::string& text,
                                 size_t cells) {
  const std::string what = "layer " + layer;
  Bytes bytes = FromBase64(file, what, text);
  if (compression == "zlib" || compression == "gzip") bytes = Inflate(file, what, bytes, cells * 4);
  else if (compression == "zstd") bytes = Unzstd(file, what, bytes, cells * 4);
  else if (!compression.empty())
    Refuse(file, what + " is compressed with " + compression +
                     ", which Tiled does not write (zlib, gzip, zstd or none)");
  if (bytes.size() != cells * 4) Refuse(file, what + " does not hold one gid for every cell");
  std::vector<uint32_t> gids(cells);
  // The bytes 5, 0, 0, 128 give 0x80000005: tile 5 with GID_FLIP_X.
  for (size_t i = 0; i < cells; i++)
    gids[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 |
              uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24;
  return gids;
}
