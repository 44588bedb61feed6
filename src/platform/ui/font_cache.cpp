/*
 * Opens fonts through SDL_ttf and keeps them for the life of the process, one per file and pixel
 * size. Font tries the requested file first and then the default one, both through Open, which
 * remembers failures as null entries. The same map also holds entries of size -1 that record which
 * problems were already logged.
 */
#include "platform/ui/font_cache.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "platform/core/asset_folder.h"
#include "platform/core/log.h"

namespace platform {
namespace {
constexpr const char* kDefaultFonts[] = {
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
    "/usr/share/fonts/truetype/comic-neue/ComicNeue-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
}  // namespace

FontCache& FontCache::Get() {
  static FontCache cache;
  return cache;
}

FontCache::FontCache() {
  ready_ = TTF_Init() == 0;
  if (!ready_) log::Error("ui.ttf_init", std::string("SDL_ttf did not start: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // Fonts have to be closed before TTF_Quit shuts the library down; null entries are remembered
  // failures and markers.
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
  if (ready_) TTF_Quit();
}

std::string FontCache::DefaultFontFile() {
  // The order of the list is the order of preference, as the first existing file wins.
  for (const char* f : kDefaultFonts)
    if (std::filesystem::exists(f)) return f;
  return {};
}

TTF_Font* FontCache::Open(const std::string& path, int pixelSize) {
  const auto key = std::make_pair(path, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
  fonts_[key] = f;  // a failure is remembered too, so it is not retried each frame
  return f;
}

TTF_Font* FontCache::Font(const std::string& file, int pixelSize) {
  // Refusing sizes of zero and below also keeps real requests apart from the -1 marker entries.
  if (!ready_ || pixelSize <= 0) return nullptr;
  if (!file.empty()) {
    const std::filesystem::path p(file);
    const std::string path = p.is_absolute() ? file : AssetFolder::File(file).string();
    if (TTF_Font* f = Open(path, pixelSize)) return f;
    // The marker is kept per path and not per size, so a missing file asked for at 20 and 32
    // pixels warns once.
    if (fonts_.count({path, -1}) == 0) {
      fonts_[{path, -1}] = nullptr;  // warn once per file
      log::Warn("ui.font_missing", "font \"" + file + "\" did not open (" + TTF_GetError() + "); using the default font");
    }
  }
  const std::string fallback = DefaultFontFile();
  TTF_Font* f = fallback.empty() ? nullptr : Open(fallback, pixelSize);
  // This marker limits the error to one log entry, though labels may ask for the font again and
  // again.
  if (!f && fonts_.count({"", -1}) == 0) {
    fonts_[{"", -1}] = nullptr;
    log::Error("ui.font_missing", "no default font: install fonts-comic-neue or fonts-dejavu-core");
  }
  return f;
}

}  // namespace platform
