// The fillable-pixel map of one picture: one bit a pixel, set where the
// outline copy's pixel may join a region. A pixel is an outline pixel when its
// red, green and blue values are all strictly below the darkness threshold;
// alpha plays no part, so transparent black is an outline pixel.
//
// The outline copy does not change while a picture is open, so the map is
// built once when the picture opens and every fill reads bits instead of
// testing three channels per pixel.
//
// Layout: each row holds WordsPerRow() 64-bit words, bit x % 64 of word
// x / 64 standing for column x; bits past the last column are zero. Column 0
// is kept apart (Column0Fillable) and is always zero in the row words, since
// the region fill treats that column on its own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "painting/texture_dimensions.h"

namespace tintora {

class FillableMap {
 public:
  // The empty map: no pixels, every fill on it is empty.
  FillableMap() = default;

  // Builds the map of `rgba` (dims.w * dims.h pixels of red, green, blue,
  // alpha bytes, bottom row first) for darkness threshold `tolerance` on the
  // 0..255 scale. Pixels that do not match dims give the empty map.
  FillableMap(std::span<const std::uint8_t> rgba, TextureDimensions dims, float tolerance);

  TextureDimensions Dimensions() const { return dims_; }
  bool Empty() const { return dims_.w == 0; }
  int WordsPerRow() const { return words_per_row_; }

  // Whether pixel (x, y) is fillable; (x, y) must lie in the picture.
  bool Fillable(int x, int y) const {
    if (x == 0) return column0_[static_cast<std::size_t>(y)] != 0;
    return (Row(y)[x >> 6] >> (x & 63)) & 1u;
  }

  // The words of row y, column 0 cleared.
  const std::uint64_t* Row(int y) const { return bits_.data() + static_cast<std::size_t>(y) * words_per_row_; }
  bool Column0Fillable(int y) const { return column0_[static_cast<std::size_t>(y)] != 0; }

 private:
  TextureDimensions dims_;
  int words_per_row_ = 0;
  std::vector<std::uint64_t> bits_;
  std::vector<std::uint8_t> column0_;
};

// The number of channel values 0..255 that are below `tolerance` compared as
// floats (0 for a NaN threshold, 256 above 255): a channel c is dark exactly
// when c < DarkChannelLimit(tolerance).
int DarkChannelLimit(float tolerance);

// Whether one RGBA pixel is fillable under the threshold, by the same test
// the map applies.
bool IsFillablePixel(const std::uint8_t* rgba, float tolerance);

}  // namespace tintora
