// Generates STAND.PAL: 256 colours of red, green, blue, 8 bits each as stored.
//   0..131   a neutral grey ramp (a tile group replaces these), except 100
//   100      dark blue: inner frame of the file-name dialog (shown before a group loads)
//   132..163 grey ramp, black to white
//   164..243 ten colour ramps of eight, dark to light
//   244..253 assorted bright colours
//   200      light blue: outer frame of the file-name dialog (inside the ramps)
//   254      bright yellow: the mouse cursor's outline
//   255      white: the frame, its texts and the grid
// Usage: palgen <STAND.PAL>
#include <cstdint>
#include <cstdio>

namespace {

uint8_t palette[256][3];

void SetColour(int i, int r, int g, int b) {
  palette[i][0] = uint8_t(r);
  palette[i][1] = uint8_t(g);
  palette[i][2] = uint8_t(b);
}

void GreyRamp(int first, int count) {
  for (int k = 0; k < count; k++) {
    const int v = k * 255 / (count - 1);
    SetColour(first + k, v, v, v);
  }
}

// Eight steps from a dark shade of (r, g, b) up to a light tint of it.
void ColourRamp(int first, int r, int g, int b) {
  for (int k = 0; k < 8; k++) {
    auto step = [k](int c) { return k < 5 ? c * (k + 2) / 6 : c + (255 - c) * (k - 4) / 5; };
    SetColour(first + k, step(r), step(g), step(b));
  }
}

void Build() {
  GreyRamp(0, 132);
  GreyRamp(132, 32);
  const int hues[10][3] = {{220, 40, 40},  {230, 130, 30}, {230, 210, 40}, {60, 180, 50},
                           {30, 110, 40},  {40, 190, 200}, {40, 80, 210},  {130, 60, 200},
                           {210, 60, 170}, {140, 90, 50}};
  for (int h = 0; h < 10; h++) ColourRamp(164 + 8 * h, hues[h][0], hues[h][1], hues[h][2]);
  const int extra[10][3] = {{255, 0, 0},     {0, 255, 0},    {0, 0, 255},   {255, 255, 0},
                            {0, 255, 255},   {255, 0, 255},  {255, 128, 0}, {128, 255, 128},
                            {255, 200, 160}, {160, 160, 255}};
  for (int e = 0; e < 10; e++) SetColour(244 + e, extra[e][0], extra[e][1], extra[e][2]);
  SetColour(100, 24, 40, 120);
  SetColour(200, 120, 170, 240);
  SetColour(254, 255, 230, 0);
  SetColour(255, 255, 255, 255);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: palgen <STAND.PAL>\n");
    return 2;
  }
  Build();
  FILE* f = std::fopen(argv[1], "wb");
  const bool ok = f && std::fwrite(palette, 1, sizeof palette, f) == sizeof palette;
  if (!f || std::fclose(f) != 0 || !ok) {
    std::fprintf(stderr, "palgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
