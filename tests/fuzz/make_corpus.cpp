// Writes the seed corpora of the fuzz targets: small valid and nearly valid files of every
// format, one folder per target under the folder named on the command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/fuzz/fuzz_formats.h"
#include "tests/fuzz/fuzz_tool.h"

namespace {

namespace fs = std::filesystem;

// Each group of seeds is built in memory and handed to Seed, which writes it under g_out in a
// folder named after its target. Valid files serve as the base; nearly valid ones come from
// cutting them short or overwriting single fields. The contents follow fixed formulas rather than
// chance, so a corpus can be made again. main must set g_out before the first seed, and the TMX
// seeds need a fixture folder on disk while they are made.
fs::path g_out;
int g_written;

// Replaces a seed of the same name but leaves other files in the folder alone, so seeds that were
// renamed stay until removed by hand. A failure ends the program at once.
void Seed(const char* target, const char* name, const Bytes& bytes) {
  const fs::path folder = g_out / target;
  fs::create_directories(folder);
  FILE* file = std::fopen((folder / name).c_str(), "wb");
  // An empty seed still has to create its file; only the write is skipped, as there may be no data
  // pointer to give.
  if (!file ||
      (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())) {
    std::fprintf(stderr, "make_corpus: cannot write %s/%s\n", target, name);
    std::exit(1);
  }
  std::fclose(file);
  g_written++;
}

// Copies by length, so a NUL inside the text and a missing last newline both survive.
void SeedText(const char* target, const char* name, const std::string& text) {
  Seed(target, name, Bytes(text.begin(), text.end()));
}

// Works on its own copy. A size above the present one would add zero bytes instead of cutting.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// Low byte first, bits above 16 dropped: 1082 is stored as 3A 04. Both bytes must already exist.
void PutWord(Bytes& bytes, size_t at, unsigned value) {
  bytes[at] = uint8_t(value);
  bytes[at + 1] = uint8_t(value >> 8);
}

void PutLong(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; i++) bytes[at + i] = uint8_t(value >> (8 * i));
}

// ---- maps and tile groups ----

void MapSeeds() {
  // The sizes lie on both sides of 150 in each direction. Most group_ seeds keep 40 x 30 and
  // change the name of the tile group, so what happens depends on the files the target puts beside
  // the map.
  const char* t = "map_load";
  Seed(t, "new_40x30", MapFile(40, 30, "T.TIL", -1, 1));
  Seed(t, "size_1x1", MapFile(1, 1, "T.TIL", -1, 2));
  Seed(t, "size_41x31", MapFile(41, 31, "T.TIL", -1, 3));
  Seed(t, "size_150x150", MapFile(150, 150, "T.TIL", -1, 4));
  Seed(t, "size_151x30", MapFile(151, 30, "T.TIL", -1, 5));
  Seed(t, "size_40x151", MapFile(40, 151, "T.TIL", -1, 6));
  Seed(t, "size_0x0", MapFile(0, 0, "T.TIL", -1, 7));
  Seed(t, "size_30x20", MapFile(30, 20, "T.TIL", -1, 8));
  Seed(t, "size_65535", MapFile(65535, 65535, "T.TIL", 0, 9));
  Seed(t, "cells_short", MapFile(40, 30, "T.TIL", 100, 10));
  Seed(t, "header_only", MapFile(40, 30, "T.TIL", 0, 11));
  Seed(t, "header_cut", Cut(MapFile(40, 30, "T.TIL", 0, 12), 100));
  Seed(t, "empty", Bytes());
  Seed(t, "name_no_nul", MapFile(40, 30, "ABCDEFGHIJKLMNO", -1, 13));
  Seed(t, "group_empty", MapFile(40, 30, "E.TIL", -1, 14));
  Seed(t, "group_short", MapFile(40, 30, "S.TIL", -1, 15));
  Seed(t, "group_cut", MapFile(40, 30, "H.TIL", -1, 16));
  Seed(t, "group_is_map", MapFile(40, 30, "M.MAP", -1, 17));
  Seed(t, "group_missing", MapFile(40, 30, "NOFILE.TIL", -1, 18));
  Seed(t, "group_no_name", MapFile(40, 30, "", -1, 19));
  Seed(t, "group_lower_case", MapFile(40, 30, "t.til", -1, 20));
  Bytes other = MapFile(42, 33, "T.TIL", -1, 21);
  // All 23 characters go in without a closing NUL, which covers the whole 18-byte signature.
  std::memcpy(other.data(), "Something else entirely", 23);
  Seed(t, "other_signature", other);
}

void TileGroupSeeds() {
  const char* t = "tile_group";
  Seed(t, "tiles_0", TileGroupFile(0, 0, 1));
  Seed(t, "tiles_1", TileGroupFile(1, 1, 2));
  Seed(t, "tiles_3", TileGroupFile(3, 3, 3));
  Seed(t, "tiles_1000", TileGroupFile(1000, 1000, 4));
  // One tile over the limit with all its tiles there, so the count alone is reason to refuse it;
  // the next seed is refused for its length.
  Seed(t, "tiles_1001", TileGroupFile(1001, 1001, 5));
  Seed(t, "tiles_3_of_2", TileGroupFile(3, 2, 6));
  Seed(t, "tiles_65535", TileGroupFile(65535, 1, 7));
  // Starts from four stored tiles and keeps 77 bytes of the fourth as trailing data.
  Seed(t, "tiles_3_trailing", Cut(TileGroupFile(3, 4, 8), 438 + 3 * 256 + 77));
  // The second tile keeps only 100 of its 256 bytes.
  Seed(t, "tile_cut", Cut(TileGroupFile(2, 2, 9), 438 + 256 + 100));
  Seed(t, "header_cut", Cut(TileGroupFile(0, 0, 10), 100));
  Seed(t, "empty", Bytes());
}

// ---- palette, fonts, cursor ----

Bytes Ramp(size_t size, uint8_t step) {
  Bytes bytes(size);
  // Wraps at 256: with step 3, byte 86 is 258 - 256 = 2.
  for (size_t i = 0; i < size; i++) bytes[i] = uint8_t(i * step);
  return bytes;
}

void PaletteSeeds() {
  Seed("palette", "whole", Ramp(768, 1));
  Seed("palette", "one_short", Ramp(767, 3));
  Seed("palette", "longer", Ramp(1024, 5));
  Seed("palette", "one_byte", Ramp(1, 1));
  Seed("palette", "empty", Bytes());
}

// Byte 0: bit 0 no Hangul file, bit 1 no Latin file; bytes 1..2 the Hangul file's length.
Bytes FontInput(uint8_t missing, size_t hangul, size_t latin) {
  // The length is stored low byte first, 11520 as 00 2D, and must fit 16 bits. The Latin file's
  // length is not stored; it is whatever remains.
  Bytes bytes = {missing, uint8_t(hangul), uint8_t(hangul >> 8)};
  const Bytes h = Ramp(hangul, 7), l = Ramp(latin, 13);
  bytes.insert(bytes.end(), h.begin(), h.end());
  bytes.insert(bytes.end(), l.begin(), l.end());
  return bytes;
}

void FontSeeds() {
  Seed("font", "both_whole", FontInput(0, 11520, 4096));
  // One byte under the whole size, to hit the exact edge of the length check; the same goes for
  // the Latin file below.
  Seed("font", "hangul_short", FontInput(0, 11519, 4096));
  Seed("font", "latin_short", FontInput(0, 11520, 4095));
  Seed("font", "both_short", FontInput(0, 5000, 100));
  Seed("font", "both_long", FontInput(0, 12000, 5000));
  Seed("font", "no_hangul", FontInput(1, 0, 4096));
  Seed("font", "no_latin", FontInput(2, 11520, 0));
  Seed("font", "neither", FontInput(3, 0, 0));
}

void CursorSeeds() {
  Seed("cursor", "whole", Ramp(256, 1));
  Seed("cursor", "short", Ramp(255, 3));
  Seed("cursor", "longer", Ramp(300, 5));
  Seed("cursor", "empty", Bytes());
}

// ---- pictures ----

Bytes PcxHeader(unsigned width, unsigned height) {
  Bytes header(128);
  header[0] = 0x0A, header[1] = 5, header[2] = 1, header[3] = 8;
  // PCX stores the last column and row, not the size: 640 becomes 639. Width and height must be at
  // least 1.
  PutWord(header, 8, width - 1);
  PutWord(header, 10, height - 1);
  PutWord(header, 12, 72);
  PutWord(header, 14, 72);
  header[65] = 1;
  // Bytes per row are rounded up to an even number. Pcx writes no padding byte, so give it even
  // widths.
  PutWord(header, 66, width + (width & 1));
  PutWord(header, 68, 1);
  return header;
}

void PcxPalette(Bytes& out) {
  // Readers find this marker by counting 769 bytes back from the end of the file, so the palette
  // must be appended last.
  out.push_back(0x0C);
  const Bytes colours = Ramp(768, 3);
  out.insert(out.end(), colours.begin(), colours.end());
}

// Encodes rows of the picture pixel(x, y) the usual way: runs end at the row's end.
Bytes Pcx(unsigned width, unsigned height, uint8_t (*pixel)(unsigned x, unsigned y)) {
  Bytes out = PcxHeader(width, height);
  for (unsigned y = 0; y < height; y++) {
    for (unsigned x = 0; x < width;) {
      const uint8_t v = pixel(x, y);
      unsigned run = 1;
      while (x + run < width && run < 63 && pixel(x + run, y) == v) run++;
      // A byte with both top bits set is a run count, so a lone pixel of C0h or more needs a count
      // of 1 in front: D0h is written C1 D0. A lone 05h stays one byte, and four 07h become C4 07.
      // The count has six bits, hence the limit of 63.
      if (run > 1 || v >= 0xC0) {
        out.push_back(uint8_t(0xC0 | run));
      }
      out.push_back(v);
      x += run;
    }
  }
  PcxPalette(out);
  return out;
}

void PcxSeeds() {
  const char* t = "pcx";
  Seed(t, "full_640x480",
       Pcx(640, 480, [](unsigned x, unsigned y) { return uint8_t(x / 37 + y / 5); }));
  Seed(t, "small_320x200",
       Pcx(320, 200, [](unsigned x, unsigned y) { return uint8_t((x ^ y) & 0xF0); }));
  Seed(t, "tiny_16x8", Pcx(16, 8, [](unsigned x, unsigned y) { return uint8_t(x * 16 + y); }));
  Seed(t, "large_800x600",
       Pcx(800, 600, [](unsigned x, unsigned y) { return uint8_t(x / 100 + y / 60); }));
  // Runs that cross the ends of rows, a zero-length run, and a colour above BFh.
  Bytes across = PcxHeader(10, 4);
  // The runs add up to the 40 pixels of the picture: 15 + 0 + 1 + 1 + 23. The first fills row 0
  // and half of row 1.
  for (uint8_t b : {0xC0 | 15, 7, 0xC0, 9, 0xC1, 0xD0, 0x3F, 0xC0 | 23, 0x20})
    across.push_back(uint8_t(b));
  PcxPalette(across);
  Seed(t, "runs_across_rows", across);
  // The last row ends in a run of 63 from column 620: the part past the Page is dropped.
  Bytes end = PcxHeader(640, 480);
  for (int row = 0; row < 479; row++) {
    // Ten runs of 63 and one of 10 make exactly 640 pixels.
    for (int i = 0; i < 10; i++) end.insert(end.end(), {0xC0 | 63, uint8_t(row)});
    end.insert(end.end(), {0xC0 | 10, 1});
  }
  for (int i = 0; i < 9; i++) end.insert(end.end(), {0xC0 | 63, 5});
  // 9 * 63 + 53 = 620, so 20 pixels of the last run fit and 43 do not.
  end.insert(end.end(), {0xC0 | 53, 6, 0xC0 | 63, 7});
  PcxPalette(end);
  Seed(t, "run_past_page_end", end);
  const Bytes full = Pcx(64, 64, [](unsigned x, unsigned y) { return uint8_t(x + y); });
  // Here each pixel takes one byte, as neighbours differ and no value reaches C0h. The 300 bytes
  // kept are four rows and 44 pixels; the palette added after them is whole.
  Bytes early(full.begin(), full.begin() + 128 + 300);
  PcxPalette(early);
  Seed(t, "data_short", early);
  Seed(t, "header_only", PcxHeader(640, 480));
  // 896 is 128 + 768, one byte too few for header, marker and palette: 769 bytes from the end lies
  // the header's last byte, a zero.
  Seed(t, "stub_palette_only", Cut(full, 896));
  Seed(t, "empty", Bytes());
}

Bytes Bmp(int width, int height, size_t pixel_bytes) {
  // 14 bytes of file header, 40 of picture header and 256 colours of 4 bytes. pixel_bytes is
  // separate from the size so that a file can hold fewer pixels than it claims.
  Bytes out(1078);
  out[0] = 'B', out[1] = 'M';
  PutLong(out, 2, uint32_t(1078 + pixel_bytes));
  PutLong(out, 10, 1078);
  PutLong(out, 14, 40);
  PutLong(out, 18, uint32_t(width));
  PutLong(out, 22, uint32_t(height));
  PutWord(out, 26, 1);
  PutWord(out, 28, 8);
  PutLong(out, 34, uint32_t(pixel_bytes));
  PutLong(out, 46, 256);
  for (int i = 0; i < 256; i++) {
    // BMP colours are stored blue, green, red and an unused byte, which stays 0.
    out[54 + 4 * i] = uint8_t(i), out[55 + 4 * i] = uint8_t(i * 2),
                 out[56 + 4 * i] = uint8_t(i * 3);
  }
  // The pattern assumes rows of 640 whatever the width: byte 3 * 640 + 85 is 3 + 1 = 4.
  for (size_t i = 0; i < pixel_bytes; i++) out.push_back(uint8_t(i / 640 + (i % 640) / 80));
  return out;
}

void BmpSeeds() {
  Seed("bmp", "full_640x480", Bmp(640, 480, 640 * 480));
  Seed("bmp", "pixels_short", Bmp(640, 480, 640 * 3 + 17));
  Seed("bmp", "size_320x200", Bmp(320, 200, 320 * 200));
  // Leaves 246 bytes of colours, so the cut falls inside the 62nd entry.
  Seed("bmp", "colours_cut", Cut(Bmp(640, 480, 0), 300));
  Seed("bmp", "headers_only", Cut(Bmp(640, 480, 0), 54));
  Seed("bmp", "empty", Bytes());
  // Pixels elsewhere than 1078: after a gap of 4 bytes, and an offset past the end.
  Bytes gap = Bmp(640, 480, 640 * 480);
  PutLong(gap, 10, 1082);
  // Moves the pixels to where the new offset points.
  gap.insert(gap.begin() + 1078, 4, 0x5A);
  Seed("bmp", "offset_1082", gap);
  Bytes outside = Bmp(640, 480, 640 * 480);
  // Nothing is inserted this time, so 307200 bytes read from 1082 would run 4 past the end.
  PutLong(outside, 10, 1082);
  Seed("bmp", "offset_outside", outside);
}

// ---- scripts ----

void ScriptSeeds() {
  const char* t = "script";
  // The doubled backslashes put the escapes into the file as typed, for the script reader to
  // interpret.
  SeedText(t, "every_command",
           "# every command once\n"
           "\n"
           "move 320 240\n"
           "down left\nup left\ndown right\nup right\n"
           "click left 10 20\nclick right 639 479\n"
           "type level1.map\\r\n"
           "type \\b\\e\\s\\\\\\x41\\xff\n"
           "scan 1C\nscan 9c\n"
           "wait 1\nwait 300\n"
           "shot out.png\nshot out.raw\n");
  SeedText(t, "crlf", "move 1 2\r\nwait 3\r\n");
  SeedText(t, "no_final_newline", "wait 5");
  SeedText(t, "empty", "");
  SeedText(t, "unknown_command", "move 1 1\njump 3\n");
  SeedText(t, "missing_number", "move 10\n");
  SeedText(t, "bad_number", "wait -1\nmove x y\n");
  // The first number is too big for 64 bits, the second is one more than 32 bits can hold.
  SeedText(t, "huge_number", "wait 99999999999999999999\nmove 4294967296 1\n");
  SeedText(t, "bad_button", "down middle\nclick up 1 1\n");
  SeedText(t, "bad_escape", "type \\q\ntype \\x4\ntype \\xZZ\ntype \\\n");
  SeedText(t, "bad_scan", "scan 100\nscan G1\n");
  SeedText(t, "extra_words", "wait 1 2\nup left now\n");
  SeedText(t, "long_line", "type " + std::string(5000, 'a') + "\n");
  // The length of 15 is given because the string would otherwise end at the NUL.
  SeedText(t, "nul_byte", std::string("wait 1\n\0wait 2\n", 15));
  SeedText(t, "spaces", "  move   5    6  \n\t\twait\t1\n");
}

// ---- tarnek-tool: TMX files and PNG sheets ----

void ToolSeeds() {
  // Lies inside the output folder, so it must be gone at the end or it would look like one more
  // target's corpus.
  const fs::path folder = g_out / "tmx-fixture";
  fs::create_directories(folder);
  WriteTmxFolder(folder.string());
  // TmxSeeds reads the fixture's files, so this comes before the folder is removed. Both targets
  // get the same texts.
  for (const auto& [name, text] : TmxSeeds(folder.string())) {
    SeedText("tmx", name.c_str(), text);
    SeedText("import", name.c_str(), text);
  }
  fs::remove_all(folder);
  for (const auto& [name, bytes] : PngSeeds()) Seed("png_sheet", name.c_str(), bytes);
}

}  // namespace

int main(int argc, char** argv) {
  // Wrong usage gives 2, a failed write 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_corpus FOLDER\n");
    return 2;
  }
  g_out = argv[1];
  MapSeeds();
  TileGroupSeeds();
  PaletteSeeds();
  FontSeeds();
  CursorSeeds();
  PcxSeeds();
  BmpSeeds();
  ScriptSeeds();
  ToolSeeds();
  std::printf("make_corpus: %d seeds in %s\n", g_written, g_out.c_str());
  return 0;
}
