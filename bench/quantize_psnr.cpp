// Quality of the colour reduction of tiles-from-png beside pngquant's on the same
// true-colour sheet of 1000 tiles: PSNR over red, green and blue of the 6-bit levels
// the display shows (v >> 2, peak 63). pngquant gets 131 colours, since our colour 0
// is fixed black. Prints both figures and the number of colours of the sheet.
// Usage: quantize_psnr [FOLDER [SHEET.png]]   (pngquant must be on the PATH); without a
// sheet, the generated one of 1000 tiles.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tests/tool_sheet.h"
#include "tool/refusal.h"
#include "tool/sheet.h"

namespace {

// PSNR of 6-bit levels of `colour(x, y)` (8-bit RGB) against the sheet.
template <typename F>
double Psnr(const std::vector<uint8_t>& rgba, int w, int h, F colour) {
  double error = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint8_t* want = &rgba[(size_t(y) * w + x) * 4];
      const uint8_t* got = colour(x, y);
      for (int k = 0; k < 3; k++) {
        const double d = (want[k] >> 2) - (got[k] >> 2);
        error += d * d;
      }
    }
  const double mse = error / (double(w) * h * 3);
  return mse == 0 ? INFINITY : 10 * std::log10(63.0 * 63.0 / mse);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
  int w, h;
  std::vector<uint8_t> rgba = TrueColourSheet(1000, &w, &h);
  Bytes png = TrueColourSheetPng(1000);
  if (argc > 2) {
    png = ReadFileBytes(argv[2]);
    const Picture given = ParsePng(argv[2], png.data(), png.size());
    if (given.indexed) {
      std::fprintf(stderr, "quantize_psnr: %s is indexed; give a true-colour sheet\n", argv[2]);
      return 2;
    }
    w = given.width, h = given.height, rgba = given.pixels;
  }
  const std::string in = folder + "/psnr-sheet.png", out = folder + "/psnr-pngquant.png";
  WriteFileBytes(in, png);
  std::set<uint32_t> colours;
  for (size_t i = 0; i < rgba.size(); i += 4)
    colours.insert(uint32_t(rgba[i]) << 16 | rgba[i + 1] << 8 | rgba[i + 2]);

  const TileData ours = TilesFromSheet(in, ParsePng(in, png.data(), png.size()), {});
  const double our_psnr = Psnr(rgba, w, h, [&](int x, int y) {
    return ours.header.PaletteData[ours.tiles[y / 16 * (w / 16) + x / 16][(y % 16) * 16 + x % 16]];
  });

  std::remove(out.c_str());
  const std::string command =
      "pngquant 131 --nofs --speed 1 --force --output '" + out + "' '" + in + "'";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "quantize_psnr: pngquant failed (is it installed?)\n");
    return 1;
  }
  const Picture theirs = ReadPng(out);
  const double their_psnr = Psnr(rgba, w, h, [&](int x, int y) -> const uint8_t* {
    return theirs.indexed ? &theirs.palette[3 * theirs.At(x, y)]
                          : &theirs.pixels[(size_t(y) * w + x) * 4];
  });
  std::printf("sheet: %dx%d pixels, %d tiles, %zu colours\n", w, h, int(ours.tiles.size()),
              colours.size());
  std::printf("tarnek-tool (132 colours, 0 black): PSNR %.2f dB\n", our_psnr);
  std::printf("pngquant 131 --nofs --speed 1:       PSNR %.2f dB\n", their_psnr);
  std::printf("%s\n", our_psnr >= their_psnr ? "ours at least as good" : "OURS WORSE");
  return our_psnr >= their_psnr ? 0 : 1;
}
