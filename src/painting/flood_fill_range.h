// One run of pixels on a row, as the region fill and the row rasteriser
// hand them on: the inclusive columns StartX..EndX of row Y.
#pragma once

#include <cstdint>

namespace tintora {

// Inclusive run StartX..EndX on row Y; empty when StartX > EndX.
struct FloodFillRange {
  std::int32_t StartX = 0;
  std::int32_t EndX = -1;
  std::int32_t Y = 0;

  constexpr FloodFillRange() = default;
  constexpr FloodFillRange(std::int32_t startX, std::int32_t endX, std::int32_t y) : StartX(startX), EndX(endX), Y(y) {}
  constexpr bool Empty() const { return StartX > EndX; }
  friend constexpr bool operator==(FloodFillRange, FloodFillRange) = default;
};

}  // namespace tintora
