#include "app/screenshot.h"

#include <fstream>

#include "platform/core/log.h"
#include "platform/store/png_codec.h"

namespace tintora {

bool SaveScreenshot(const platform::Window& window, const std::filesystem::path& file) {
  int w = 0, h = 0;
  const std::vector<std::uint8_t> pixels = window.ReadPixels(w, h);
  const auto png = platform::EncodePng(w, h, pixels);
  if (!png) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  out.close();
  if (!out) {
    platform::log::Warn("app.screenshot", "could not write " + file.string());
    return false;
  }
  return true;
}

}  // namespace tintora
