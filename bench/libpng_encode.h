// libpng's usual write path, the peer our PNG encoder is measured against:
// 8-bit RGBA rows, top row first as a PNG stores them, into memory.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bench {

// Encodes `height` rows of `width` RGBA pixels, `rows[0]` the top row;
// level -1 leaves zlib's default.
inline std::vector<std::uint8_t> LibpngEncode(const std::vector<png_bytep>& rows, int width, int height,
                                              int level = -1) {
  std::vector<std::uint8_t> out;
  out.reserve(1 << 20);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (level >= 0) png_set_compression_level(png, level);
  png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Row pointers into `rgba` (width * height pixels), `top_first` saying
// whether its first row is the top one.
inline std::vector<png_bytep> PngRows(const std::uint8_t* rgba, int width, int height, bool top_first) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const int src = top_first ? y : height - 1 - y;
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(rgba + static_cast<std::size_t>(src) * static_cast<std::size_t>(width) * 4);
  }
  return rows;
}

}  // namespace bench
