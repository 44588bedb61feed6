// Opened TrueType/OpenType fonts by file and pixel size, shared by every
// text label. A relative file name is looked up under assets/; an empty
// one, or a file that does not open, gives the default UI font (Comic Neue
// Bold from fonts-comic-neue, else DejaVu Sans Bold from fonts-dejavu-core).
#pragma once

#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace platform {

class FontCache {
 public:
  static FontCache& Get();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at that size in pixels, or nullptr when not even a default
  // font opens (log error "ui.font_missing").
  _TTF_Font* Font(const std::string& file, int pixelSize);
  // The file the default font comes from ("" when none exists).
  static std::string DefaultFontFile();

 private:
  FontCache();
  _TTF_Font* Open(const std::string& path, int pixelSize);
  std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
  bool ready_ = false;
};

}  // namespace platform
