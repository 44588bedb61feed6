#include "platform/gfx/mip_levels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

// Where a texel of the level below samples the level above along one side:
// the two texels and the weight (0..256) of the second.
struct Tap {
  int first = 0;
  int second = 0;
  int weight = 0;
};

// Single precision, as the blit's texture coordinates are: the centre of
// texel i of `below` as a coordinate of `above`, half a texel back to the
// texel grid, the weight rounded to 1/256.
std::vector<Tap> Taps(int above, int below) {
  std::vector<Tap> taps(static_cast<std::size_t>(below));
  for (int i = 0; i < below; ++i) {
    const float at = (static_cast<float>(i) + 0.5f) / static_cast<float>(below) * static_cast<float>(above) - 0.5f;
    const float floor = std::floor(at);
    const int weight = static_cast<int>(std::lround((at - floor) * 256.0f));
    const int first = static_cast<int>(floor);
    // Clamped to the edge, as the blit samples.
    taps[static_cast<std::size_t>(i)] = {std::clamp(first, 0, above - 1), std::clamp(first + 1, 0, above - 1), weight};
  }
  return taps;
}

// a + (b - a) * weight / 256, rounded half up (the shift floors).
inline int Lerp(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

}  // namespace

PixelImage HalfLevel(const PixelImage& above) {
  const int w = std::max(1, above.width / 2);
  const int h = std::max(1, above.height / 2);
  PixelImage below{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
  const std::vector<Tap> columns = Taps(above.width, w);
  const std::vector<Tap> rows = Taps(above.height, h);
  const std::size_t stride = static_cast<std::size_t>(above.width) * 4;
  // Across an even width every texel below is the rounded mean of a pair
  // (weight 128 on texels 2i and 2i + 1): that loop runs on whole vectors.
  bool pairs = true;
  for (std::size_t i = 0; i < columns.size() && pairs; ++i)
    pairs = columns[i].first == static_cast<int>(2 * i) && columns[i].second == static_cast<int>(2 * i + 1) &&
            columns[i].weight == 128;
  std::vector<std::uint8_t> upper(static_cast<std::size_t>(w) * 4), lower(upper.size());
  auto across = [&](const std::uint8_t* in, std::uint8_t* out) {
    if (pairs) {
      for (std::size_t i = 0; i < static_cast<std::size_t>(w); ++i)
        for (std::size_t c = 0; c < 4; ++c)
          out[i * 4 + c] = static_cast<std::uint8_t>((in[i * 8 + c] + in[i * 8 + 4 + c] + 1) >> 1);
      return;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::size_t a = static_cast<std::size_t>(columns[i].first) * 4;
      const std::size_t b = static_cast<std::size_t>(columns[i].second) * 4;
      for (std::size_t c = 0; c < 4; ++c)
        out[i * 4 + c] = static_cast<std::uint8_t>(Lerp(in[a + c], in[b + c], columns[i].weight));
    }
  };
  std::uint8_t* out = below.rgba.data();
  for (const Tap& row : rows) {
    across(above.rgba.data() + static_cast<std::size_t>(row.first) * stride, upper.data());
    across(above.rgba.data() + static_cast<std::size_t>(row.second) * stride, lower.data());
    const int weight = row.weight;
    for (std::size_t k = 0; k < upper.size(); ++k) *out++ = static_cast<std::uint8_t>(Lerp(upper[k], lower[k], weight));
  }
  return below;
}

std::vector<PixelImage> MipLevelsBelow(const PixelImage& image) {
  std::vector<PixelImage> levels;
  if (image.width < 1 || image.height < 1 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
    return levels;
  for (int w = image.width, h = image.height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2))
    levels.push_back(HalfLevel(levels.empty() ? image : levels.back()));
  return levels;
}

}  // namespace platform
