// Texel positions on the paint surface: from a texture coordinate of the
// paint quad to a texel position, and from a texel position to the pixel
// under it. Row 0 is the bottom row; pixel (x, y) is element y*w + x.
#pragma once

#include <optional>

#include "painting/texture_dimensions.h"
#include "platform/core/math.h"

namespace tintora {

// The texel position (u*w, v*h) of texture coordinate (u, v): the quad's
// bottom-left corner is (0, 0), its top-right corner (w, h).
constexpr platform::Vec2 TexelFromUv(platform::Vec2 uv, TextureDimensions dims) {
  return {uv.x * static_cast<float>(dims.w), uv.y * static_cast<float>(dims.h)};
}

// The pixel under a texel position, each coordinate truncated toward zero.
// std::nullopt when that pixel lies outside the picture: a column outside
// 0..w-1 (x == w comes from u == 1) or a row outside 0..h-1, or a coordinate
// that is not finite. Such a position never stands for a pixel of a
// neighbouring row.
std::optional<platform::Vec2i> PixelUnder(platform::Vec2 texel, TextureDimensions dims);

}  // namespace tintora
