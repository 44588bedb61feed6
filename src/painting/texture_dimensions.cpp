/*
 * Turns a layout size into whole texels, accepting it only when both sides pass the same check.
 */
#include "painting/texture_dimensions.h"

#include <cmath>

namespace tintora {
namespace {

std::optional<std::int32_t> TruncatedSide(float side) {
  if (!std::isfinite(side)) return std::nullopt;
  const float t = std::trunc(side);
  // Tested after truncation: 8192.9 passes as 8192, while 0.9 becomes 0 and is refused.
  if (t < 1.f || t > static_cast<float>(kMaxTextureSide)) return std::nullopt;
  return static_cast<std::int32_t>(t);
}

}  // namespace

std::optional<TextureDimensions> TextureDimensionsFromSize(float width, float height) {
  const auto w = TruncatedSide(width);
  const auto h = TruncatedSide(height);
  if (!w || !h) return std::nullopt;
  return TextureDimensions{*w, *h};
}

}  // namespace tintora
