// The region fill: the mask of the pixels that a stroke may paint, those
// reachable from the touched pixel through fillable pixels, stepping left,
// right, down and up (never diagonally), written one byte a pixel: 255 in
// the region, 0 elsewhere, bottom row first, ready to upload as the
// stroke's single-channel region mask.
//
// Column 0 is special: a run never extends leftward into column 0, so
// column 0 belongs to a region only when the touch itself is in column 0,
// and then only the unbroken vertical run of fillable column-0 pixels
// through the touch, with whatever those pixels reach to their right.
// Column w-1 and rows 0 and h-1 join regions like any other pixels.
// A touch outside the picture (a column outside 0..w-1, as u == 1 gives, or
// a row outside 0..h-1) or on an outline pixel gives the empty region.
//
// RegionFill is a workspace reused from touch to touch: it owns the mask,
// the visited bits and the span stack, so a fill allocates nothing once the
// picture size is settled. A fill rewrites only the mask pixels inside the
// union of the previous and the new region's boxes (ChangedBox), since every
// other mask pixel is already transparent.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "painting/fillable_map.h"
#include "painting/pixel_box.h"
#include "painting/texture_dimensions.h"
#include "platform/core/math.h"

namespace tintora {

class RegionFill {
 public:
  // Builds the mask of the region under texel position `from` (the pixel
  // under it, coordinates truncated toward zero) and returns the region's box.
  PixelBox FillMask(const FillableMap& map, platform::Vec2 from);

  // The same for pixel (x, y).
  PixelBox Fill(const FillableMap& map, int x, int y);

  // The mask of the last fill: w*h bytes of the last map's size.
  std::span<const std::uint8_t> Mask() const { return mask_; }
  TextureDimensions MaskDimensions() const { return dims_; }

  // The bounding box of the last region (empty for an empty region).
  PixelBox Box() const { return box_; }

  // The mask pixels the last fill may have changed; all others kept their
  // value. A new map size counts as changing the whole mask.
  PixelBox ChangedBox() const { return changed_; }

 private:
  // A run already added on row y, found from the run px0..px1 of row
  // y - dir (dir 0 for a seed, which has no parent).
  struct Span {
    std::int32_t y, x0, x1, px0, px1, dir;
  };

  void Prepare(TextureDimensions dims);
  void Seed(const FillableMap& map, int y, int x);
  void Drain(const FillableMap& map);
  void ScanRow(const FillableMap& map, int y, int x0, int x1, const Span& parent, int dir);
  int Walk(const FillableMap& map, const Span& s);
  void WriteMask(PixelBox rewrite);

  TextureDimensions dims_;
  int words_per_row_ = 0;
  std::vector<std::uint64_t> visited_;  // all zero between fills
  std::vector<Span> stack_;
  std::vector<std::uint8_t> mask_;
  PixelBox box_;
  PixelBox changed_;
};

}  // namespace tintora
