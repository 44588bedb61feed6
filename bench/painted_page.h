// A generated finished page for the codec and store benchmarks: line art with
// anti-aliased three-pixel outlines, flat colour regions, blank regions and
// regions of glitter noise, as bottom-up RGBA (4 bytes a pixel).
//
// `glitter` is the share of shapes painted with glitter and `sparkle` the
// share of their pixels that carry noise; together they set how large the
// PNG comes out. The same arguments always give the same pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace bench {

struct PageStyle {
  float glitter = 0.15f;  // share of shapes filled with glitter
  float sparkle = 0.25f;  // share of a glitter shape's pixels with noise
  float blank = 0.3f;     // share of shapes left unpainted (outline only)
};

// A page mostly covered in glitter: its PNG from our encoder is about 1.7 MB
// at 1080x1500, the size of a heavily decorated artwork record.
inline constexpr PageStyle kGlitterPage{.glitter = 0.6f, .sparkle = 0.8f};

inline std::vector<std::uint8_t> PaintedPage(int w, int h, PageStyle style = {}) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> U(0, 1);
  struct Shape {
    float cx, cy, r;
    std::uint8_t c[3];
    int kind;  // 0 blank, 1 flat, 2 glitter
  };
  std::vector<Shape> shapes;
  const float scale = static_cast<float>(w) / 1080.f;
  for (int i = 0; i < 45; ++i) {
    Shape s{U(rng) * w, U(rng) * h, (40 + U(rng) * 160) * scale, {}, 0};
    for (auto& c : s.c) c = static_cast<std::uint8_t>(40 + U(rng) * 215);
    const float k = U(rng);
    s.kind = k < style.blank ? 0 : (k < 1.f - style.glitter ? 1 : 2);
    shapes.push_back(s);
  }
  const auto sparkle_below = static_cast<std::uint32_t>(std::clamp(style.sparkle, 0.f, 1.f) * 4294967295.0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      for (const Shape& s : shapes) {
        const float d = std::hypot(x - s.cx, y - s.cy) - s.r;
        if (d > 3) continue;
        if (d < -2 && s.kind > 0) {  // inside: the fill of the topmost shape wins
          for (int k = 0; k < 3; ++k) p[k] = s.c[k];
          if (s.kind == 2 && rng() < sparkle_below) {
            const int v = static_cast<int>(rng() % 120) - 40;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::clamp(s.c[k] + v, 0, 255));
          }
        }
        const float a = std::clamp(2.5f - std::abs(d + 0.5f), 0.f, 1.f);
        if (a > 0) {
          for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(p[k] * (1 - a));
        }
      }
    }
  }
  return px;
}

// The same rows top row first, as libpng and stb_image_write take them.
inline std::vector<std::uint8_t> TopRowFirst(const std::vector<std::uint8_t>& rgba, int w, int h) {
  std::vector<std::uint8_t> out(rgba.size());
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&out[y * row], &rgba[(h - 1 - y) * row], row);
  return out;
}

}  // namespace bench
