// The working box of one fill or stroke segment: the segment's bounding box
// widened by a margin and clamped to the picture. The box stays in floats;
// the fill and the row rasteriser decide where it turns into whole pixels.
#pragma once

#include "painting/texture_dimensions.h"
#include "platform/core/math.h"

namespace tintora {

struct PaintData {
  platform::Vec2 from;
  platform::Vec2 to;
  float stY = 0;
  float stX = 0;
  float endY = 0;
  float endX = 0;
  float rad = 0;

  // Stores the segment and margin, then the box: each side of the segment's
  // bounding box moved out by vRad and clamped to 0..size on its axis.
  void SetData(platform::Vec2 vFrom, platform::Vec2 vTo, float vRad, platform::Vec2 size);
};

// The picture's size as the float vector SetData takes.
constexpr platform::Vec2 SizeOf(TextureDimensions dims) {
  return {static_cast<float>(dims.w), static_cast<float>(dims.h)};
}

}  // namespace tintora
