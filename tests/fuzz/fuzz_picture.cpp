// Buffers and checks of the picture loader targets.
#include "tests/fuzz/fuzz_picture.h"

#include <cstring>
#include <string>

#include "lib/palette.h"
#include "platform/machine/host.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

// Runs a picture reader on one input and compares its output with a model's decoding of the same
// bytes. The buffers are allocated on the first run and reused, so Fill restores their patterns
// and the display's colours before each read. A refusal is checked against those patterns, a
// success against the model's own buffers.
uint8_t* g_page;
uint8_t* g_page_before;  // the pattern every read starts from
uint8_t* g_palette;
uint8_t g_palette_before[768];
uint8_t* g_model_page;
uint8_t g_model_palette[768];
uint8_t g_dac_before[768];

void SetUp() {
  MachineReset(MachineSettings{});
  g_page = new uint8_t[kPageBytes];
  g_page_before = new uint8_t[kPageBytes];
  g_palette = new uint8_t[768];
  g_model_page = new uint8_t[kPageBytes];
  // i * 7 alone repeats every 256 bytes; the shift adds 1 per 2048 bytes, so byte 0 holds 0 and
  // byte 2048 holds 1.
  for (size_t i = 0; i < kPageBytes; i++) g_page_before[i] = uint8_t(i * 7 + (i >> 11));
  for (int i = 0; i < 768; i++) g_palette_before[i] = uint8_t(i * 11 + 3);
}

void Fill() {
  std::memcpy(g_page, g_page_before, kPageBytes);
  std::memcpy(g_palette, g_palette_before, 768);
  // The display shows some other colours, so that a refusal that programs it shows.
  uint8_t shown[768];
  for (int i = 0; i < 768; i++) shown[i] = uint8_t(i * 5);
  SetPalette(shown);
  // Saved from the display itself, since it holds a quarter of each value given to SetPalette.
  std::memcpy(g_dac_before, DacTable(), 768);
}

}  // namespace

void RunPictureTarget(const char* name, PictureReader reader, PictureModel model,
                      const uint8_t* data, size_t size) {
  if (!g_page) SetUp();
  Fill();
  // Copied before the reader overwrites g_page, so bytes the picture does not cover still match in
  // the final comparison.
  std::memcpy(g_model_page, g_page, kPageBytes);
  const std::string path = FuzzWrite(name, data, size);
  const bool read = reader(path.c_str(), g_palette, g_page);
  const uint8_t* dac = DacTable();
  if (!read) {
    FuzzCheck(std::memcmp(g_page, g_page_before, kPageBytes) == 0,
              "a refused picture changed the Page");
    FuzzCheck(std::memcmp(g_palette, g_palette_before, 768) == 0,
              "a refused picture changed the Palette");
    FuzzCheck(std::memcmp(dac, g_dac_before, 768) == 0,
              "a refused picture changed the display's colours");
    return;
  }
  // Checked before the model is asked, so it also covers files the model declines to judge. The
  // division drops the remainder: 203 must show as 50.
  for (int i = 0; i < 768; i++)
    FuzzCheck(dac[i] == g_palette[i] / 4, "the display does not show the picture's colours");
  if (!model(data, size, g_model_palette, g_model_page)) return;
  FuzzCheck(std::memcmp(g_palette, g_model_palette, 768) == 0,
            "the Palette differs from the file's colours");
  FuzzCheck(std::memcmp(g_page, g_model_page, kPageBytes) == 0,
            "the Page differs from the decoded picture");
}
