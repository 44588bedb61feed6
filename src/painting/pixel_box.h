// An inclusive box of whole pixels, as the region fill reports the bounds of
// its region and of the mask pixels it rewrote.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tintora {

// Columns min_x..max_x and rows min_y..max_y, all inclusive; empty when
// min_x > max_x.
struct PixelBox {
  std::int32_t min_x = 0;
  std::int32_t min_y = 0;
  std::int32_t max_x = -1;
  std::int32_t max_y = -1;

  constexpr bool Empty() const { return min_x > max_x; }
  constexpr std::int32_t Width() const { return Empty() ? 0 : max_x - min_x + 1; }
  constexpr std::int32_t Height() const { return Empty() ? 0 : max_y - min_y + 1; }

  // The smallest box holding both.
  friend constexpr PixelBox Union(PixelBox a, PixelBox b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.min_x, b.min_x), std::min(a.min_y, b.min_y), std::max(a.max_x, b.max_x),
            std::max(a.max_y, b.max_y)};
  }
  friend constexpr bool operator==(PixelBox, PixelBox) = default;
};

}  // namespace tintora
