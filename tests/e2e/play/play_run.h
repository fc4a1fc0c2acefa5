// Running the real tarnek-play headless in a folder of its own, and what its screen
// should show: `tarnek-tool render --layer both` of the cells in view (layer 1 over layer 0
// with colour 0 transparent), and the walker over them.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/e2e/play/play_world.h"
#include "tool/png_io.h"

constexpr int kW = 640, kH = 480, kScreen = kW * kH;
constexpr int kStatusTop = 464;

struct Screen {
  Bytes indices, dac;
};

struct PlayDir : ScratchDir {
  explicit PlayDir(const std::string& name) : ScratchDir("play", name) {
    for (const char* f : {"STAND.PAL", "HFONT.FNT", "EFONT.FNT"})
      std::filesystem::copy_file(std::string(TARNEK_DATA_DIR) + "/" + f, Path(f));
    Write("T.TIL", TestTileGroup());
  }
  ProgramRun Play(const std::string& args, const std::string& script) const {
    std::ofstream(Path("script.txt")) << script;
    return RunProgram(dir, "TARNEK_VIDEO=headless TARNEK_SCRIPT=script.txt",
                      std::string("'") + TARNEK_PLAY + "' " + args);
  }
  Screen Shot(const std::string& name) const {
    const Bytes b = ReadBytes(Path(name));
    if (b.size() != size_t(kScreen + 768)) return {};
    return {Bytes(b.begin(), b.begin() + kScreen), Bytes(b.begin() + kScreen, b.end())};
  }
  // `render --layer L --view X,Y,W,H` of the map file, read back.
  Picture Render(const std::string& map, const char* layer, int x, int y, int w, int h) const {
    const std::string view = std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) +
                             "," + std::to_string(h);
    const ProgramRun run = RunProgram(dir, "",
                                      std::string("'") + TARNEK_TOOL + "' render " + map +
                                          " view.png --layer " + layer + " --view " + view);
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadPng(Path("view.png"));
  }
};

// The cells in view on one axis and where they are drawn: the walker's cell kept at
// column 20 (row 15) unless the map's edge comes first; a smaller map centred.
struct Axis {
  int first, count, offset;
};
inline Axis ViewAxis(int walker, int cells, int screen_cells) {
  if (cells <= screen_cells) return {0, cells, (screen_cells - cells) * 8};
  return {std::clamp(walker - screen_cells / 2, 0, cells - screen_cells), screen_cells, 0};
}

// What the screen shows with the walker standing on cell (wx, wy) of the map file `name`.
inline Bytes ExpectedScreen(const PlayDir& d, const std::string& name, const TestMap& map, int wx,
                            int wy, const uint8_t* walker) {
  const Axis ax = ViewAxis(wx, map.width, 40), ay = ViewAxis(wy, map.height, 30);
  const Picture both = d.Render(name, "both", ax.first, ay.first, ax.count, ay.count);
  Bytes screen(kScreen, 0);
  if (both.width != 16 * ax.count) return screen;
  for (int y = 0; y < both.height; y++)
    for (int x = 0; x < both.width; x++)
      screen[(ay.offset + y) * kW + ax.offset + x] = both.At(x, y);
  const int sx = ax.offset + 16 * (wx - ax.first), sy = ay.offset + 16 * (wy - ay.first);
  for (int j = 0; j < 16; j++)
    for (int i = 0; i < 16; i++)
      if (walker[j * 16 + i] != 255) screen[(sy + j) * kW + sx + i] = walker[j * 16 + i];
  return screen;
}

// The status line holding `text` in the Latin font, colour 255 on colour 0, from x = 8.
inline Bytes ExpectedStatus(const std::string& text) {
  const Bytes font = ReadBytes(std::string(TARNEK_DATA_DIR) + "/EFONT.FNT");
  Bytes rows(16 * kW, 0);
  for (size_t c = 0; c < text.size(); c++)
    for (int r = 0; r < 16; r++)
      for (int b = 0; b < 8; b++)
        if (font[uint8_t(text[c]) * 16 + r] & (0x80 >> b)) rows[r * kW + 8 + 8 * c + b] = 255;
  return rows;
}

// The first row where two screens differ in rows [top, bottom), or -1.
inline int FirstDifferentRow(const Bytes& a, const Bytes& b, int top, int bottom) {
  for (int y = top; y < bottom; y++)
    if (!std::equal(a.begin() + y * kW, a.begin() + (y + 1) * kW, b.begin() + y * kW)) return y;
  return -1;
}
