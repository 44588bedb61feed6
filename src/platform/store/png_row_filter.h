// The row filters of PNG for 8-bit RGBA rows (four bytes a pixel), shared by
// the PNG encoders: a filtered row is its filter byte followed by the row's
// bytes less their prediction from the pixel to the left and the row above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/store/png_codec.h"

namespace platform {

// Filters one row of `n` bytes into `out` (n + 1 bytes: the filter byte
// first). `prev` is the row above it in the file, all zeros for the first
// row. PngFilter::Adaptive picks the filter whose output has the smallest
// sum of absolute values (as signed bytes), trying each into `scratch`.
class PngRowFilter {
 public:
  PngRowFilter(PngFilter filter, std::size_t row_bytes);

  void Filter(const std::uint8_t* row, const std::uint8_t* prev, std::uint8_t* out);

 private:
  PngFilter filter_;
  std::size_t n_;
  std::vector<std::uint8_t> scratch_;  // Adaptive only: one row for each filter
};

}  // namespace platform
