// PNG pictures in and out: 8-bit indexed for everything the tool writes; any PNG read,
// kept indexed when it is (indices and palette exactly as stored), else as RGBA.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tool/hostfiles.h"

using Palette256 = std::array<uint8_t, 768>;  // red, green, blue of 256 colours, 8 bits

struct Picture {
  int width = 0, height = 0;
  bool indexed = true;
  std::vector<uint8_t> pixels;  // indexed: one index a pixel; otherwise RGBA, 4 bytes a pixel
  Palette256 palette{};         // indexed: the PLTE entries (the rest zero)
  int palette_size = 256;
  int transparent = -1;              // written: this index is fully transparent (tRNS)
  std::array<uint8_t, 256> alpha{};  // read from an indexed PNG: tRNS alpha (255 without)
  uint8_t& At(int x, int y) { return pixels[size_t(y) * width + x]; }
  uint8_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// An indexed picture of the size, every pixel colour 0, with the palette.
Picture IndexedPicture(int width, int height, const Palette256& palette);

// The largest picture taken: larger ones are refused before their pixels are read.
constexpr long PNG_MAX_PIXELS = 16L * 1024 * 1024;
Picture ParsePng(const std::string& file, const uint8_t* data, size_t size);
Picture ReadPng(const std::string& path);
Bytes PngBytes(const Picture& indexed);
void WritePng(const std::string& path, const Picture& indexed);
