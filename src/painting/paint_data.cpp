/*
 * Computes the clamped working box of a segment or a single point.
 */
#include "painting/paint_data.h"

#include <algorithm>

namespace tintora {

void PaintData::SetData(platform::Vec2 vFrom, platform::Vec2 vTo, float vRad, platform::Vec2 size) {
  from = vFrom;
  to = vTo;
  rad = vRad;
  stY = platform::Clamp(std::min(from.y, to.y) - rad, 0.f, size.y);
  // Either direction works: x from 10 to 4, margin 3, width 12 gives 1..12.
  stX = platform::Clamp(std::min(from.x, to.x) - rad, 0.f, size.x);
  endY = platform::Clamp(std::max(from.y, to.y) + rad, 0.f, size.y);
  endX = platform::Clamp(std::max(from.x, to.x) + rad, 0.f, size.x);
}

}  // namespace tintora
