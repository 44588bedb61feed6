// Where a finished artwork goes when the user saves or shares it: the
// gallery save and the share sheet of the sharing subsystem, which sits
// above painting. ShareManager is the one in the app; the paint screen
// reaches it as ArtworkSharing::current, so the painting library does not
// depend on the code above it.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {
class Texture;
}

namespace tintora {

class ArtworkSharing {
 public:
  // The live one, set by it when it is created; nullptr without one.
  static inline ArtworkSharing* current = nullptr;

  virtual ~ArtworkSharing() = default;
  // Saves the artwork as a picture file in the gallery; the outcome is shown later.
  virtual void SaveToGallery(const platform::Texture& texture) = 0;
  // Offers the artwork to other programs through the share sheet.
  virtual void ShareYourArt(const platform::Texture& texture) = 0;
  // Puts the timelapse film just written in "My Art" into the gallery the
  // way a saved picture goes, and says how it went; no film: it could not
  // be made, and the user is told so.
  virtual void SaveFilmToGallery(const std::optional<std::filesystem::path>& film) = 0;
};

}  // namespace tintora
