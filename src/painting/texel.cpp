#include "painting/texel.h"

#include <cmath>

namespace tintora {

std::optional<platform::Vec2i> PixelUnder(platform::Vec2 texel, TextureDimensions dims) {
  if (!std::isfinite(texel.x) || !std::isfinite(texel.y)) return std::nullopt;
  const float x = std::trunc(texel.x);
  const float y = std::trunc(texel.y);
  // Compared as floats first, so that a huge value never reaches the int cast.
  if (x < 0.f || y < 0.f || x >= static_cast<float>(dims.w) || y >= static_cast<float>(dims.h)) return std::nullopt;
  return platform::Vec2i{static_cast<int>(x), static_cast<int>(y)};
}

}  // namespace tintora
