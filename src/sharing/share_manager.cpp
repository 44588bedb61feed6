/*
 * Publishes the component while it lives and turns outcome messages into a sound and a toast.
 * Created sets two static pointers that Destroyed withdraws, and Started takes the bridge that
 * Toast later speaks through. Picture outcomes arrive through the OnImageSaved event, film
 * outcomes by a direct call, and both end in Tell.
 */
#include "sharing/share_manager.h"

#include <cstring>

#include "platform/core/log.h"
#include "platform/gfx/texture.h"
#include "platform/services/gallery_bridge.h"
#include "sound/sound_manager.h"

namespace tintora {

void ShareManager::Created() {
  instance = this;
  ArtworkSharing::current = this;
}

void ShareManager::Started() { SetContext(); }

void ShareManager::Update() { BackKeyDispatch(); }

void ShareManager::Destroyed() {
  // The event is static and outlives the component, while the listener holds a bare `this`, so it
  // must be removed here.
  if (imageSavedListener_) OnImageSaved.RemoveListener(*imageSavedListener_);
  imageSavedListener_.reset();
  // Cleared only if still ours, so a newer instance that has taken over stays published.
  if (instance == this) instance = nullptr;
  if (ArtworkSharing::current == this) ArtworkSharing::current = nullptr;
}

std::tm ShareManager::Now() const {
  if (LocalTime) return LocalTime();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void ShareManager::CopyArtwork(const platform::Texture& texture, platform::PixelImage& into) {
  const auto bytes = texture.bytes();
  into.width = texture.width();
  into.height = texture.height();
  into.rgba.assign(bytes.begin(), bytes.end());
}

// The sound and the words of each outcome; a path is a success.
void ShareManager::ImageSaved(const std::string& message) {
  Tell(message, {kSavedToast, kDeniedToast, kTimeoutToast, kFailedToast});
}

void ShareManager::FilmSaved(const std::string& message) {
  Tell(message, {kFilmSavedToast, kFilmDeniedToast, kFilmTimeoutToast, kFilmFailedToast});
}

// Whatever is not one of the three words counts as a path, so a new outcome word needs its own
// branch or it would be announced as saved.
void ShareManager::Tell(const std::string& message, const OutcomeToasts& toasts) {
  if (message == kDenied) {
    Toast(toasts.denied);
  } else if (message == kTimeout) {
    Toast(toasts.timeout);
  } else if (message == kFailed) {
    Toast(toasts.failed);
  } else {
    PlaySound(SoundManager::Sound::PhotoSaved);
    Toast(toasts.saved);
  }
}

void ShareManager::Toast(const std::string& text) {
  if (obj)
    obj->CallToast(text, platform::GalleryBridge::kShort);
  else
    platform::log::Warn("gallery.no_bridge", "no gallery bridge to show \"" + text + "\"");
}

}  // namespace tintora
