// A deliberately plain, step-by-step region fill over RGBA pixels, written
// to be read against the algorithm it follows rather than to be fast: a
// first-in first-out queue of row runs, a visited flag per pixel, three float
// comparisons per pixel test. The tests hold the fast RegionFill to it, mask
// byte for byte.
//
// One difference from a literal reading of the algorithm: a start column
// outside 0..w-1 or a start row outside 0..h-1 gives the empty region, where
// the bare index test would let column w of one row stand for column 0 of
// the next.
#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "painting/flood_fill_range.h"
#include "painting/paint_data.h"
#include "painting/texture_dimensions.h"
#include "platform/core/math.h"

namespace tintora_test {

class ReferenceRegionFill {
 public:
  ReferenceRegionFill(std::vector<std::uint8_t> origi_pixels, tintora::TextureDimensions dims, float tollerance);

  // Builds the mask for the pixel under `from`; `to` only enters the box.
  void FillMask(platform::Vec2 from, platform::Vec2 to);

  const std::vector<std::uint8_t>& MaskPixels() const { return mask_pixels_; }

 private:
  bool CheckPixel(int i) const;
  void LinearFill(int x, int y);
  void SetWhite(int i);

  std::vector<std::uint8_t> origi_pixels_;
  tintora::TextureDimensions dims_;
  float tollerance_;
  std::vector<std::uint8_t> alpha_pixels_;
  std::vector<std::uint8_t> mask_pixels_;
  std::vector<bool> bool_pixels_;
  std::queue<tintora::FloodFillRange> ranges_;
  tintora::PaintData data_;
};

}  // namespace tintora_test
