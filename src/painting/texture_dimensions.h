// The size in texels shared by every layer of the paint surface, and how it
// is derived from the drawing area's size in layout units.
#pragma once

#include <cstdint>
#include <optional>

namespace tintora {

// Largest side accepted for the paint layers; a larger drawing area is a
// layout fault, refused before any w*h array exists.
inline constexpr std::int32_t kMaxTextureSide = 8192;

// Width and height of the paint layers in texels.
struct TextureDimensions {
  std::int32_t w = 0;
  std::int32_t h = 0;
  friend constexpr bool operator==(TextureDimensions, TextureDimensions) = default;
  constexpr std::int64_t PixelCount() const { return std::int64_t{w} * h; }
};

// The drawing area's width and height truncated toward zero (1079.6 x 1500.9
// gives 1079 x 1500). std::nullopt when a side is not finite or truncates to
// less than 1 or more than kMaxTextureSide.
std::optional<TextureDimensions> TextureDimensionsFromSize(float width, float height);

}  // namespace tintora
