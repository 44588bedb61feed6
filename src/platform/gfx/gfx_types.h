// Small value types of the graphics layer: sampling modes and integer
// rectangles in pixels (x, y is the lower-left corner, y grows upward).
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

// How a texture is sampled between texels. Bilinear with mip levels blends
// inside a level and picks the nearest level.
enum class FilterMode : std::uint8_t { Point, Bilinear };

// What texture coordinates outside 0..1 read.
enum class WrapMode : std::uint8_t { Clamp, Repeat };

// A rectangle of whole pixels: columns x .. x+width-1, rows y .. y+height-1.
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  friend constexpr bool operator==(RectInt, RectInt) = default;
  constexpr int xMax() const { return x + width; }
  constexpr int yMax() const { return y + height; }
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  // The part of both rectangles (empty when they do not meet).
  static constexpr RectInt Intersect(RectInt a, RectInt b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
};

// A set of scene layers, one bit a layer (0..31).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr bool LayerInMask(int layer, LayerMask mask) {
  return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

}  // namespace platform
