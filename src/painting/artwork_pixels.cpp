#include "painting/artwork_pixels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <future>
#include <vector>

namespace tintora {
namespace {

constexpr std::size_t kBandedPixels = 256 * 1024;
constexpr std::size_t kBands = 4;

}  // namespace

bool DarkerOfEach(platform::PixelImage& paint, const platform::PixelImage& outline) {
  if (paint.width != outline.width || paint.height != outline.height) return false;
  return DarkerOfEach(paint, std::span<const std::uint8_t>(outline.rgba));
}

bool DarkerOfEach(platform::PixelImage& into, std::span<const std::uint8_t> other) {
  if (into.rgba.size() != other.size() ||
      into.rgba.size() != static_cast<std::size_t>(into.width) * static_cast<std::size_t>(into.height) * 4)
    return false;
  // Written as one loop over whole pixels so that the compiler turns it into
  // byte-wise vector minimums.
  auto darker = [](std::uint8_t* out, const std::uint8_t* line, std::size_t n) {
    for (std::size_t i = 0; i < n; i += 4) {
      out[i] = std::min(out[i], line[i]);
      out[i + 1] = std::min(out[i + 1], line[i + 1]);
      out[i + 2] = std::min(out[i + 2], line[i + 2]);
      out[i + 3] = 255;
    }
  };
  // A phone page is some 17 MB of memory traffic, which one core moves in
  // about 3 ms here: it goes in bands over a few threads, about three
  // times as fast (this runs in the finish's frame).
  const std::size_t pixels = into.rgba.size() / 4;
  const std::size_t bands = pixels >= kBandedPixels ? kBands : 1;
  std::vector<std::future<void>> others;
  for (std::size_t b = 1; b < bands; ++b) {
    const std::size_t from = pixels * b / bands * 4, to = pixels * (b + 1) / bands * 4;
    others.push_back(std::async(std::launch::async, darker, into.rgba.data() + from, other.data() + from, to - from));
  }
  darker(into.rgba.data(), other.data(), pixels / bands * 4);
  for (auto& band : others) band.get();
  return true;
}

}  // namespace tintora
