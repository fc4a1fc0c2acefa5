// Tiled maps made for the tests as a Tiled user makes them: PNG tile sheets and image
// collections of our own drawing, and TMX files with layers in every encoding Tiled
// writes. The tests let the real Tiled save them again before anything reads them.
#pragma once
#include <png.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tool/encoding.h"

namespace maker {

// Twelve colours, black among them, for art that keeps its colours exactly.
constexpr uint8_t kColours[12][3] = {{0, 0, 0},     {255, 255, 255}, {200, 40, 40}, {40, 160, 60},
                                     {30, 60, 200}, {240, 200, 30},  {120, 60, 20}, {90, 90, 90},
                                     {0, 200, 200}, {180, 0, 180},   {250, 140, 0}, {20, 20, 60}};

struct Art {
  int tile_w = 16, tile_h = 16, columns = 4, rows = 4;
  int margin = 0, spacing = 0;
  bool holes = false;     // transparent pixels in every odd tile
  bool gradient = false;  // thousands of colours instead of the twelve
  bool trans = false;     // magenta pixels, for a tileset whose trans colour is magenta
  int seed = 0;
};

// The RGBA of pixel (x, y) of tile t: a pattern that no flip or turn leaves the same.
inline void TilePixel(const Art& a, int t, int x, int y, uint8_t* p) {
  const int k = t + a.seed;
  if (a.gradient) {
    p[0] = uint8_t(x * 255 / (a.tile_w - 1) ^ (k * 37 & 0xFF));
    p[1] = uint8_t(y * 255 / (a.tile_h - 1));
    p[2] = uint8_t((k * 53 + x * y) & 0xFF);
  } else {
    const uint8_t* c = kColours[(k * 5 + (x * 4 / a.tile_w) * (1 + y * 3 / a.tile_h) +
                                 (x > y ? 1 : 0) + (x * 2 < a.tile_w && y < 3 ? 3 : 0)) %
                                12];
    p[0] = c[0], p[1] = c[1], p[2] = c[2];
  }
  p[3] = 255;
  if (a.holes && t % 2 == 1 && (x * 3 + y * 5 + k) % 4 == 0) p[3] = 0;
  if (a.trans && (x + y + k) % 9 == 0) p[0] = 255, p[1] = 0, p[2] = 255;
}

inline void WritePngFile(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(w);
  image.height = png_uint_32(h);
  image.format = PNG_FORMAT_RGBA;
  png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr);
}

inline int SheetWidth(const Art& a) {
  return 2 * a.margin + a.columns * a.tile_w + (a.columns - 1) * a.spacing;
}
inline int SheetHeight(const Art& a) {
  return 2 * a.margin + a.rows * a.tile_h + (a.rows - 1) * a.spacing;
}

// A sheet of columns x rows tiles; margin and spacing in a red no tile uses.
inline void WriteSheet(const std::string& path, const Art& a) {
  const int w = SheetWidth(a), h = SheetHeight(a);
  std::vector<uint8_t> rgba(size_t(w) * h * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = 255, rgba[i + 3] = 255;
  for (int t = 0; t < a.columns * a.rows; t++) {
    const int left = a.margin + t % a.columns * (a.tile_w + a.spacing);
    const int top = a.margin + t / a.columns * (a.tile_h + a.spacing);
    for (int y = 0; y < a.tile_h; y++)
      for (int x = 0; x < a.tile_w; x++)
        TilePixel(a, t, x, y, &rgba[(size_t(top + y) * w + left + x) * 4]);
  }
  WritePngFile(path, w, h, rgba);
}

// The picture of one tile alone, for an image collection.
inline void WriteTileImage(const std::string& path, const Art& a, int t) {
  std::vector<uint8_t> rgba(size_t(a.tile_w) * a.tile_h * 4);
  for (int y = 0; y < a.tile_h; y++)
    for (int x = 0; x < a.tile_w; x++) TilePixel(a, t, x, y, &rgba[(size_t(y) * a.tile_w + x) * 4]);
  WritePngFile(path, a.tile_w, a.tile_h, rgba);
}

// A deterministic sequence of gids: tiles first..first+count-1, `empty` in 1/empty_every
// of the cells (0: none), flip flags on one in three cells when flips.
inline std::vector<uint32_t> Gids(int cells, uint32_t first, int count, int empty_every, bool flips,
                                  uint32_t seed) {
  std::vector<uint32_t> gids(cells);
  uint32_t r = seed * 2654435761u + 1;
  for (int i = 0; i < cells; i++) {
    r = r * 1664525u + 1013904223u;
    const uint32_t v = r >> 8;
    if (empty_every && v % empty_every == 0) continue;
    gids[i] = first + v / 7 % count;
    if (flips && v % 3 == 0) gids[i] |= (v >> 4 & 7u) << 29;
  }
  return gids;
}

inline Bytes LittleEndian(const std::vector<uint32_t>& gids) {
  Bytes b;
  for (uint32_t g : gids)
    for (int k = 0; k < 4; k++) b.push_back(uint8_t(g >> (8 * k)));
  return b;
}

inline Bytes Gzip(const Bytes& in) {
  z_stream s{};
  deflateInit2(&s, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&s, uLong(in.size())));
  s.next_in = const_cast<Bytef*>(in.data());
  s.avail_in = uInt(in.size());
  s.next_out = out.data();
  s.avail_out = uInt(out.size());
  deflate(&s, Z_FINISH);
  out.resize(out.size() - s.avail_out);
  deflateEnd(&s);
  return out;
}

inline Bytes Zstd(const Bytes& in) {
  Bytes out(ZSTD_compressBound(in.size()));
  out.resize(ZSTD_compress(out.data(), out.size(), in.data(), in.size(), 3));
  return out;
}

// The <data> element of a layer: "xml", "csv", "base64", "zlib", "gzip" or "zstd".
inline std::string Data(const std::vector<uint32_t>& gids, const std::string& form) {
  if (form == "xml") {
    std::string s = "<data>";
    for (uint32_t g : gids) s += g ? "<tile gid=\"" + std::to_string(g) + "\"/>" : "<tile/>";
    return s + "</data>";
  }
  if (form == "csv") {
    std::string s = "<data encoding=\"csv\">\n";
    for (size_t i = 0; i < gids.size(); i++) s += (i ? "," : "") + std::to_string(gids[i]);
    return s + "\n</data>";
  }
  const Bytes raw = LittleEndian(gids);
  const Bytes packed = form == "zlib"   ? ZlibCompress(raw)
                       : form == "gzip" ? Gzip(raw)
                       : form == "zstd" ? Zstd(raw)
                                        : raw;
  const std::string compression = form == "base64" ? "" : " compression=\"" + form + "\"";
  return "<data encoding=\"base64\"" + compression + ">" + Base64(packed) + "</data>";
}

inline std::string Layer(int id, const std::string& name, int w, int h,
                         const std::vector<uint32_t>& gids, const std::string& form,
                         const std::string& attributes = "", const std::string& inside = "") {
  return "<layer id=\"" + std::to_string(id) + "\" name=\"" + name + "\" width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"" + attributes + ">" + inside +
         Data(gids, form) + "</layer>\n";
}

inline std::string SheetTileset(const Art& a, const std::string& name, const std::string& image,
                                const std::string& extra = "") {
  return "<tileset name=\"" + name + "\" tilewidth=\"" + std::to_string(a.tile_w) +
         "\" tileheight=\"" + std::to_string(a.tile_h) + "\" spacing=\"" +
         std::to_string(a.spacing) + "\" margin=\"" + std::to_string(a.margin) + "\" tilecount=\"" +
         std::to_string(a.columns * a.rows) + "\" columns=\"" + std::to_string(a.columns) + "\">" +
         extra + "<image source=\"" + image + "\"" + (a.trans ? " trans=\"ff00ff\"" : "") +
         " width=\"" + std::to_string(SheetWidth(a)) + "\" height=\"" +
         std::to_string(SheetHeight(a)) + "\"/></tileset>";
}

inline std::string MapOpen(int w, int h, int tile, const std::string& extra = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
         "tiledversion=\"1.8.2\" orientation=\"orthogonal\" renderorder=\"right-down\" "
         "width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" +
         std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) +
         "\" infinite=\"0\" nextlayerid=\"20\" nextobjectid=\"20\"" + extra + ">\n";
}

}  // namespace maker
