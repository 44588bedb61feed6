// Outline pages made in code for the region fill's benchmarks: a page of
// RGBA pixels (bottom row first) and the touches a benchmark makes on it,
// one per fill, in turn. The native fill benchmark and the fill program that
// also runs in the browser take their pages from here, so both fill the same
// input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "painting/texture_dimensions.h"
#include "platform/core/math.h"

namespace bench {

// The darkness threshold the paint screen fills with.
inline constexpr float kFillTolerance = 128.f;

struct Page {
  std::string name;
  tintora::TextureDimensions dims;
  std::vector<std::uint8_t> rgba;      // bottom row first
  std::vector<platform::Vec2i> seeds;  // touched in turn, one per fill
};

inline void SetPixel(Page& p, int x, int y, std::uint8_t v) {
  std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * p.dims.w + x) * 4];
  px[0] = px[1] = px[2] = v;
  px[3] = 255;
}

// A white page without outlines and without touches.
inline Page BlankPage(const std::string& name, int w, int h) {
  return Page{name, {w, h}, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255), {}};
}

// One region, the whole page, touched in the middle.
inline Page FullPage(int w, int h) {
  Page p = BlankPage("fullpage_" + std::to_string(w), w, h);
  p.seeds = {{w / 2, h / 2}};
  return p;
}

}  // namespace bench
