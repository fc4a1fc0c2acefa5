// PNG through libpng. Its errors arrive by longjmp, so the procedures that call it keep
// only plain locals and fill objects their caller owns.
#include "tool/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "tool/refusal.h"

// Converts between PNG bytes and Picture. ParsePng and PngBytes own the picture, the output bytes
// and the row pointers, and lend them to Decode and Encode. When libpng fails, OnError jumps back
// to the setjmp there, the libpng structs are freed and false is returned; only then does the
// owner throw through Refuse. The message travels in the one g_error buffer, so decodes must not
// overlap.
Picture IndexedPicture(int width, int height, const Palette256& palette) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(size_t(width) * height, 0);
  picture.palette = palette;
  return picture;
}

namespace {

// A read position over borrowed memory, which must outlive the decode; at never passes size.
struct Input {
  const uint8_t* data;
  size_t size, at;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count) {
  Input* in = static_cast<Input*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding, so nothing can wrap: with size 100 and at 96, a
  // request for 8 exceeds 4 and fails. png_error does not return, so the copy is never reached.
  if (count > in->size - in->at) png_error(png, "the file ends early");
  std::memcpy(out, in->data + in->at, count);
  in->at += count;
}

char g_error[200];
// libpng requires that an error handler never returns. The message is formatted into static
// storage before the jump, because the text may not outlive the structs.
void OnError(png_structp png, png_const_charp message) {
  std::snprintf(g_error, sizeof g_error, "not a usable PNG: %s", message);
  png_longjmp(png, 1);
}
// Passing no handler would make libpng print warnings to stderr itself.
void OnWarning(png_structp, png_const_charp) {}

// Sets the transformations that give one byte an index, or RGBA 8 bits a channel.
void ChooseLayout(png_structp png, png_infop info, bool indexed) {
  const int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  if (indexed) {
    // Unpacks 1, 2 and 4 bit indices to a byte each without scaling them, so index 3 stays 3.
    if (depth < 8) png_set_packing(png);
  } else {
    png_set_expand(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // The expansion above already turns tRNS into alpha, so only a picture with neither gets an
    // opaque fourth byte: an RGB row of 10 pixels grows from 30 to 40 bytes.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
      png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  // Has to follow every transformation; from here png_get_rowbytes reports the converted row size
  // that Decode checks.
  png_read_update_info(png, info);
}

void TakePalette(png_structp png, png_infop info, Picture* out) {
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count)) {
    for (int i = 0; i < count && i < 256; i++) {
      out->palette[3 * i] = colours[i].red;
      out->palette[3 * i + 1] = colours[i].green;
      out->palette[3 * i + 2] = colours[i].blue;
    }
  }
  out->palette_size = count;
  out->alpha.fill(255);
  png_bytep alpha = nullptr;
  int alpha_count = 0;
  if (png_get_tRNS(png, info, &alpha, &alpha_count, nullptr)) {
    // tRNS may be shorter than the palette; the entries it leaves out keep the 255 set above.
    for (int i = 0; i < alpha_count && i < 256; i++) out->alpha[i] = alpha[i];
  }
}

// Fills out from the PNG in; false with g_error set when libpng refuses it.
bool Decode(Input* in, Picture* out, std::vector<png_bytep>* rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Covers failure of either create call. OnError need not have run, so the message is set by
  // hand.
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(g_error, sizeof g_error, "out of memory");
    return false;
  }
  // Must precede the calls that can fail. png and info are not assigned after it, so their values
  // are still defined when a jump lands here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, in, ReadBytes);
  png_set_user_limits(png, 65536, 65536);
  png_read_info(png, info);
  const long pixels = long(png_get_image_width(png, info)) * long(png_get_image_height(png, info));
  // A picture of 4096x4096 is exactly the limit and passes; 4097x4096 is refused before any pixel
  // memory is taken.
  if (pixels > PNG_MAX_PIXELS) png_error(png, "larger than 16 million pixels");
  out->width = int(png_get_image_width(png, info));
  out->height = int(png_get_image_height(png, info));
  out->indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
  if (out->indexed) TakePalette(png, info, out);
  ChooseLayout(png, info, out->indexed);
  const size_t row_bytes = png_get_rowbytes(png, info);
  // The rows are laid end to end in pixels and addressed by width alone, so a row must be exactly
  // 1 or 4 bytes a pixel.
  if (row_bytes != size_t(out->width) * (out->indexed ? 1 : 4))
    png_error(png, "unexpected row layout");
  out->pixels.assign(row_bytes * out->height, 0);
  rows->resize(out->height);
  // These pointers go stale if pixels is resized, so its size is settled first.
  for (int y = 0; y < out->height; y++) (*rows)[y] = out->pixels.data() + row_bytes * y;
  png_read_image(png, rows->data());
  // Reads on to the end chunk, so a file cut off after its pixels is refused too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void WriteBytesOut(png_structp png, png_bytep data, png_size_t count) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + count);
}
// There is nothing to flush, but with a null here libpng would fall back to its own flush, which
// takes the io pointer for a FILE.
void Flush(png_structp) {}

bool Encode(const Picture* picture, Bytes* out, std::vector<png_bytep>* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, WriteBytesOut, Flush);
  // Pixels go out as one index a byte whatever the picture's indexed flag says, so callers must
  // pass an indexed picture.
  png_set_IHDR(png, info, png_uint_32(picture->width), png_uint_32(picture->height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; i++)
    colours[i] = {picture->palette[3 * i], picture->palette[3 * i + 1],
                  picture->palette[3 * i + 2]};
  png_set_PLTE(png, info, colours, 256);
  png_byte alpha[256];
  if (picture->transparent >= 0) {
    std::memset(alpha, 255, sizeof alpha);
    alpha[picture->transparent] = 0;
    // Entries after the last one written count as opaque, so transparent = 5 needs just six: five
    // of 255, then a 0.
    png_set_tRNS(png, info, alpha, picture->transparent + 1, nullptr);
  }
  png_write_info(png, info);
  rows->resize(picture->height);
  for (int y = 0; y < picture->height; y++)
    (*rows)[y] = const_cast<png_bytep>(picture->pixels.data() + size_t(y) * picture->width);
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Picture ParsePng(const std::string& file, const uint8_t* data, size_t size) {
  Input in{data, size, 0};
  Picture picture;
  std::vector<png_bytep> rows;
  if (!Decode(&in, &picture, &rows)) Refuse(file, g_error);
  return picture;
}

Picture ReadPng(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  return ParsePng(path, bytes.data(), bytes.size());
}

Bytes PngBytes(const Picture& indexed) {
  Bytes out;
  std::vector<png_bytep> rows;
  if (!Encode(&indexed, &out, &rows)) Refuse("PNG", "cannot be encoded");
  return out;
}

void WritePng(const std::string& path, const Picture& indexed) {
  WriteFileBytes(path, PngBytes(indexed));
}
