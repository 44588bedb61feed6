/*
 * Reads the window's pixels, cuts them down to the rectangle asked for, encodes them as PNG and
 * writes the file, giving up with false at the first step that fails.
 */
#include "app/screenshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/core/log.h"
#include "platform/gfx/screen_fill.h"
#include "platform/store/png_codec.h"

namespace tintora {

bool SaveScreenshot(const platform::Window& window, const std::filesystem::path& file,
                    std::optional<platform::Rect> area) {
  int w = 0, h = 0;
  std::vector<std::uint8_t> pixels = platform::ReadScreenPixels(window, w, h);
  if (area) {
    // Whole pixels covered by the area, inside the window.
    const int x0 = std::clamp(static_cast<int>(std::floor(area->x)), 0, w);
    const int y0 = std::clamp(static_cast<int>(std::floor(area->y)), 0, h);
    const int x1 = std::clamp(static_cast<int>(std::ceil(area->xMax())), 0, w);
    const int y1 = std::clamp(static_cast<int>(std::ceil(area->yMax())), 0, h);
    // The edges were rounded outwards, so a pixel the area only touches is kept: x from 10.4 to
    // 20.2 gives x0 = 10 and x1 = 21, one past the last column.
    if (x1 <= x0 || y1 <= y0) {
      platform::log::Warn("app.screenshot", "the area to save holds no pixel of the window");
      return false;
    }
    // Four bytes a pixel, copied row by row in the order the full picture has them, so both cases
    // reach the encoder alike.
    std::vector<std::uint8_t> part(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0) * 4);
    for (int y = y0; y < y1; ++y)
      std::memcpy(part.data() + static_cast<std::size_t>(y - y0) * (x1 - x0) * 4,
                  pixels.data() + (static_cast<std::size_t>(y) * w + x0) * 4, static_cast<std::size_t>(x1 - x0) * 4);
    pixels = std::move(part);
    w = x1 - x0;
    h = y1 - y0;
  }
  const auto png = platform::EncodePng(w, h, pixels);
  if (!png) return false;
  std::error_code ec;
  // An error here is not looked at: if the folder is missing, opening the file fails and the test
  // of the stream below reports it.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  // Closing writes out what is still buffered, so a late write error shows in the stream's state
  // before it is tested.
  out.close();
  if (!out) {
    platform::log::Warn("app.screenshot", "could not write " + file.string());
    return false;
  }
  return true;
}

}  // namespace tintora
