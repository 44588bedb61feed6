#include "platform/store/pixel_downscale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

// The source pixels one output pixel covers along one axis, and how much of
// each (the weights sum to 1).
struct Footprint {
  int first = 0;
  std::vector<float> weights;
};

// Output pixel i covers [i * scale, (i + 1) * scale) in source pixels.
std::vector<Footprint> Footprints(int source, int out) {
  std::vector<Footprint> result(static_cast<std::size_t>(out));
  const double scale = static_cast<double>(source) / out;
  for (int i = 0; i < out; ++i) {
    const double begin = i * scale, end = std::min<double>((i + 1) * scale, source);
    Footprint& f = result[static_cast<std::size_t>(i)];
    f.first = static_cast<int>(std::floor(begin));
    const int last = std::min(source - 1, static_cast<int>(std::ceil(end)) - 1);
    for (int s = f.first; s <= last; ++s) {
      const double covered = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      f.weights.push_back(static_cast<float>(covered / (end - begin)));
    }
  }
  return result;
}

}  // namespace

PixelImage DownscaleImage(const PixelImage& image, int width, int height) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    return {};
  width = std::clamp(width, 1, image.width);
  height = std::clamp(height, 1, image.height);
  const std::vector<Footprint> across = Footprints(image.width, width);
  const std::vector<Footprint> down = Footprints(image.height, height);

  // One source row filtered across, as alpha-weighted colour and alpha, then
  // added into the output row's sums with the row's vertical weight.
  std::vector<float> filtered(static_cast<std::size_t>(width) * 4);
  std::vector<float> sums(static_cast<std::size_t>(width) * 4);
  auto filterRow = [&](int y) {
    const std::uint8_t* row = image.rgba.data() + image.Offset(0, y);
    for (int x = 0; x < width; ++x) {
      const Footprint& f = across[static_cast<std::size_t>(x)];
      float r = 0, g = 0, b = 0, a = 0;
      const std::uint8_t* p = row + static_cast<std::size_t>(f.first) * 4;
      for (float w : f.weights) {
        const float wa = w * p[3];
        r += wa * p[0];
        g += wa * p[1];
        b += wa * p[2];
        a += wa;
        p += 4;
      }
      float* out = &filtered[static_cast<std::size_t>(x) * 4];
      out[0] = r, out[1] = g, out[2] = b, out[3] = a;
    }
  };

  PixelImage result{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    const Footprint& f = down[static_cast<std::size_t>(y)];
    std::fill(sums.begin(), sums.end(), 0.f);
    for (std::size_t k = 0; k < f.weights.size(); ++k) {
      filterRow(f.first + static_cast<int>(k));
      const float w = f.weights[k];
      for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += w * filtered[i];
    }
    std::uint8_t* out = result.rgba.data() + result.Offset(0, y);
    for (int x = 0; x < width; ++x, out += 4) {
      const float* s = &sums[static_cast<std::size_t>(x) * 4];
      // s[3] is the mean alpha (0..255); the colours are weighted by it.
      const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.f, 255.f)); };
      if (s[3] <= 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      out[0] = byte(s[0] / s[3]);
      out[1] = byte(s[1] / s[3]);
      out[2] = byte(s[2] / s[3]);
      out[3] = byte(s[3]);
    }
  }
  return result;
}

}  // namespace platform
