// Helpers of the graphics tests: pixel grids written as the eye reads them
// (first string = top row) and read-back of render targets.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"

namespace gfx_test {

using platform::Color32;

inline constexpr Color32 R{255, 0, 0, 255}, G{0, 255, 0, 255}, B{0, 0, 255, 255}, W{255, 255, 255, 255},
    K{0, 0, 0, 255}, T{0, 0, 0, 0}, Y{255, 255, 0, 255};

inline const std::map<char, Color32>& Palette() {
  static const std::map<char, Color32> p{{'R', R}, {'G', G}, {'B', B}, {'W', W}, {'K', K}, {'.', T}, {'Y', Y}};
  return p;
}

// Bottom-up pixels from rows written top row first.
inline std::vector<Color32> Grid(std::initializer_list<std::string_view> topFirst) {
  std::vector<std::string_view> rows(topFirst);
  std::vector<Color32> out;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    for (char c : *it) out.push_back(Palette().at(c));
  return out;
}

// Pixels shown as rows top first, one letter a pixel ('?' for other colours).
inline std::string Show(const std::vector<Color32>& px, int w, int h) {
  std::string s;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      char c = '?';
      for (const auto& [k, v] : Palette())
        if (v == px[static_cast<std::size_t>(y * w + x)]) c = k;
      s.push_back(c);
    }
    s.push_back('\n');
  }
  return s;
}

inline std::unique_ptr<platform::Texture> TextureOf(int w, int h, const std::vector<Color32>& px,
                                                    platform::FilterMode f = platform::FilterMode::Point) {
  auto t = platform::Texture::Create({.width = w, .height = h, .filter = f});
  EXPECT_TRUE(t->SetPixels(px));
  t->Apply();
  return t;
}

// The pixels of a target (nullptr: the screen), bottom row first.
inline std::vector<Color32> ReadBack(platform::RenderTarget* rt, int w, int h) {
  platform::RenderTarget* previous = platform::RenderTarget::Active();
  platform::RenderTarget::SetActive(rt);
  auto t = platform::Texture::Create({.width = w, .height = h});
  t->ReadPixels({0, 0, w, h}, 0, 0);
  platform::RenderTarget::SetActive(previous);
  return {t->pixels().begin(), t->pixels().end()};
}

inline std::vector<Color32> ReadBack(platform::RenderTarget& rt) { return ReadBack(&rt, rt.width(), rt.height()); }

}  // namespace gfx_test
