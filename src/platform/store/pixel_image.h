// A CPU image: 8-bit RGBA pixels, row by row from the bottom row, as GL reads
// and uploads them. This is what the PNG codec hands out and takes in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct PixelImage {
  int width = 0;
  int height = 0;
  // width * height * 4 bytes; row 0 is the bottom row.
  std::vector<std::uint8_t> rgba;

  // Byte offset of pixel (x, y), y counted from the bottom.
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
};

}  // namespace platform
