/*
 * Computes the mask of one region by spreading horizontal runs from a start pixel. FillMask()
 * resets the mask and flags and calls LinearFill() for the first run; each run is queued, and
 * taking it out tests the pixels above and below, which may queue more. A pixel is flagged and
 * whitened together, so a row that has been filled is not entered again and the queue drains. The
 * object can be reused for further touches on the same picture.
 */
#include "region_fill_reference.h"

#include <cmath>

namespace tintora_test {

ReferenceRegionFill::ReferenceRegionFill(std::vector<std::uint8_t> origi_pixels, tintora::TextureDimensions dims,
                                         float tollerance)
    : origi_pixels_(std::move(origi_pixels)),
      dims_(dims),
      tollerance_(tollerance),
      alpha_pixels_(static_cast<std::size_t>(dims.PixelCount()) * 4, 0),
      bool_pixels_(static_cast<std::size_t>(dims.PixelCount()), false) {}

// A pixel bounds the region only if red, green and blue are all strictly below the tolerance;
// alpha is not looked at. Grey 100 is fillable at tolerance 100 and bounds at 100.5. At 0 nothing
// bounds.
bool ReferenceRegionFill::CheckPixel(int i) const {
  const float r = origi_pixels_[static_cast<std::size_t>(i) * 4 + 0];
  const float g = origi_pixels_[static_cast<std::size_t>(i) * 4 + 1];
  const float b = origi_pixels_[static_cast<std::size_t>(i) * 4 + 2];
  if (r < tollerance_ && g < tollerance_ && b < tollerance_) return false;
  return true;
}

void ReferenceRegionFill::SetWhite(int i) {
  for (int c = 0; c < 4; ++c) mask_pixels_[static_cast<std::size_t>(i) * 4 + c] = 255;
}

void ReferenceRegionFill::FillMask(platform::Vec2 from, platform::Vec2 to) {
  const int w = dims_.w;
  const int h = dims_.h;
  data_.SetData(from, to, static_cast<float>(w * h), tintora::SizeOf(dims_));
  while (!ranges_.empty()) ranges_.pop();
  mask_pixels_ = alpha_pixels_;
  for (int i = static_cast<int>(std::trunc(data_.stX)); i < data_.endX; ++i) {
    for (int j = static_cast<int>(std::trunc(data_.stY)); j < data_.endY; ++j) {
      bool_pixels_[static_cast<std::size_t>(j * w + i)] = false;
    }
  }
  const int x = static_cast<int>(std::trunc(from.x));
  const int y = static_cast<int>(std::trunc(from.y));
  if (x < 0 || x >= w || y < 0 || y >= h) return;  // outside the picture: empty region
  LinearFill(x, y);
  while (!ranges_.empty()) {
    const tintora::FloodFillRange range = ranges_.front();
    ranges_.pop();
    // A start pixel that bounds the region leaves both ends at x, which is queued as the empty run
    // x + 1 to x - 1.
    if (range.StartX > range.EndX) continue;
    const int Y = range.Y;
    for (int px = range.StartX; px <= range.EndX; ++px) {
      if (data_.stY < static_cast<float>(Y)) {
        const int i = (Y - 1) * w + px;
        if (!bool_pixels_[static_cast<std::size_t>(i)] && CheckPixel(i)) LinearFill(px, Y - 1);
      }
      if (static_cast<float>(Y) < data_.endY - 1) {
        const int i = (Y + 1) * w + px;
        if (!bool_pixels_[static_cast<std::size_t>(i)] && CheckPixel(i)) LinearFill(px, Y + 1);
      }
    }
  }
}

void ReferenceRegionFill::LinearFill(int x, int y) {
  const int R = y * dims_.w;
  const int N = dims_.w * dims_.h;
  int left_end = 0;
  for (int l = x;; --l) {
    const int i = R + l;
    if (i < 0 || i >= N || !CheckPixel(i)) {
      left_end = l;
      break;
    }
    if (!bool_pixels_[static_cast<std::size_t>(i)]) {
      bool_pixels_[static_cast<std::size_t>(i)] = true;
      SetWhite(i);
    }
    // The scan stops before stepping onto column stX. With stX 0, a run coming from the right ends
    // at column 1, and column 0 joins only when the scan starts in it.
    if (data_.stX >= static_cast<float>(l - 1)) {
      left_end = l - 1;
      break;
    }
    if (bool_pixels_[static_cast<std::size_t>(i - 1)] || !CheckPixel(i - 1)) {
      left_end = l - 1;
      break;
    }
  }
  int right_end = 0;
  for (int r = x;; ++r) {
    const int i = R + r;
    if (i < 0 || i >= N || !CheckPixel(i)) {
      right_end = r;
      break;
    }
    if (!bool_pixels_[static_cast<std::size_t>(i)]) {
      bool_pixels_[static_cast<std::size_t>(i)] = true;
      SetWhite(i);
    }
    // The right side differs: with endX equal to w, column w - 1 is still filled before the scan
    // stops.
    if (data_.endX <= static_cast<float>(r + 1)) {
      right_end = r + 1;
      break;
    }
    if (bool_pixels_[static_cast<std::size_t>(i + 1)] || !CheckPixel(i + 1)) {
      right_end = r + 1;
      break;
    }
  }
  // Both ends lie one step outside the run, hence the corrections by one.
  ranges_.push(tintora::FloodFillRange(left_end + 1, right_end - 1, y));
}

}  // namespace tintora_test
