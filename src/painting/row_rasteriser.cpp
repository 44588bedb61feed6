#include "painting/row_rasteriser.h"

#include <cmath>

namespace tintora {
namespace {

bool Finite(float v) { return std::isfinite(v); }

std::int32_t ToInt(float v) { return static_cast<std::int32_t>(v); }

}  // namespace

RowCoverage CoverRows(const PaintData& data, TextureDimensions dims) {
  if (dims.w < 1 || dims.h < 1) return {};
  if (!Finite(data.from.x) || !Finite(data.from.y) || !Finite(data.stX) || !Finite(data.stY) ||
      !Finite(data.endX) || !Finite(data.endY)) {
    return {};
  }
  const auto w = static_cast<float>(dims.w);
  const auto h = static_cast<float>(dims.h);
  // The start pixel, kept inside the picture; box edges are clamped too, so
  // that a box not made by SetData cannot reach outside the picture either.
  const std::int32_t x0 = ToInt(std::clamp(std::trunc(data.from.x), 0.f, w - 1));
  const std::int32_t y0 = ToInt(std::clamp(std::trunc(data.from.y), 0.f, h - 1));
  const std::int32_t left = ToInt(std::floor(std::clamp(data.stX, 0.f, w))) + 1;
  const std::int32_t right = ToInt(std::ceil(std::clamp(data.endX, 0.f, w))) - 1;
  const std::int32_t low = ToInt(std::floor(std::clamp(data.stY, 0.f, h)));
  const std::int32_t high = ToInt(std::ceil(std::clamp(data.endY, 0.f, h))) - 1;

  RowCoverage cover;
  cover.start_row = y0;
  cover.first_row = std::min(y0, low);
  cover.last_row = std::max(y0, high);
  const std::int32_t start_x = std::min(x0, left);
  cover.start_run = FloodFillRange(start_x, std::max(x0, right), y0);
  cover.end_x = std::max(start_x, right);
  // A run of another row stops at end_x; the start column, still unvisited
  // there, is reached from the start row on its own.
  if (x0 > cover.end_x) cover.lone_x = x0;
  return cover;
}

}  // namespace tintora
