#include "painting/artwork_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tintora {

bool DarkerOfEach(platform::PixelImage& paint, const platform::PixelImage& outline) {
  if (paint.width != outline.width || paint.height != outline.height) return false;
  return DarkerOfEach(paint, std::span<const std::uint8_t>(outline.rgba));
}

bool DarkerOfEach(platform::PixelImage& into, std::span<const std::uint8_t> other) {
  if (into.rgba.size() != other.size() ||
      into.rgba.size() != static_cast<std::size_t>(into.width) * static_cast<std::size_t>(into.height) * 4)
    return false;
  std::uint8_t* out = into.rgba.data();
  const std::uint8_t* line = other.data();
  const std::size_t n = into.rgba.size();
  // Written as one loop over whole pixels so that the compiler turns it into
  // byte-wise vector minimums.
  for (std::size_t i = 0; i < n; i += 4) {
    out[i] = std::min(out[i], line[i]);
    out[i + 1] = std::min(out[i + 1], line[i + 1]);
    out[i + 2] = std::min(out[i + 2], line[i + 2]);
    out[i + 3] = 255;
  }
  return true;
}

}  // namespace tintora
