// The gallery save: the permission check, the file in "My Art", the
// registration attempts with their real-time waits, and the outcome; the
// timelapse film goes through the same attempts.
#include <system_error>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/service.h"
#include "platform/services/gallery_bridge.h"
#include "platform/services/permissions.h"
#include "platform/store/data_folder.h"
#include "platform/store/new_file.h"
#include "platform/store/png_codec.h"
#include "sharing/file_stamps.h"
#include "sharing/share_manager.h"
#include "sound/sound_manager.h"

namespace tintora {

using platform::log::Warn;

void ShareManager::SetContext() {
  obj = platform::Service<platform::GalleryBridge>::Get();
  if (obj)
    obj->SetContext();
  else
    Warn("gallery.no_bridge", "no gallery bridge: saved pictures stay in " + std::string(kArtFolder));
}

void ShareManager::SaveToGallery(const platform::Texture& texture) {
  PlaySound(SoundManager::Sound::Click);
  CopyArtwork(texture, SharedTexture);
  if (!platform::HasPermission(kStoragePermission)) {
    // The user saves again once the system dialog is answered.
    platform::RequestPermission(kStoragePermission);
    return;
  }
  // Added once, on the first permitted save; a second listener would show each toast twice. It has
  // to come before SaveImage, which can fail and raise kFailed within the call.
  if (!imageSavedListener_)
    imageSavedListener_ = OnImageSaved.AddListener([this](std::string message) { ImageSaved(message); });
  SaveImage(SharedTexture, GalleryFileStem(Now()), "png");
}

// The checks here run within the call and report through SaveFailed before a routine starts, so
// savesRunning_ is untouched by these failures.
void ShareManager::SaveImage(const platform::PixelImage& texture, const std::string& fileName,
                             const std::string& fileType) {
  std::optional<std::vector<std::uint8_t>> bytes = platform::EncodePng(texture);
  if (!bytes) return SaveFailed("gallery.encode_failed", "the artwork could not be encoded as PNG");
  const std::filesystem::path& data = platform::DataFolder::Persistent();
  if (data.empty()) return SaveFailed("gallery.no_data_folder", "there is no data folder to save in");
  const std::filesystem::path folder = data / kArtFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // A folder that already exists is no error; the second test catches a plain file of that name.
  if (ec || !std::filesystem::is_directory(folder))
    return SaveFailed("gallery.folder_failed",
                      "cannot create " + folder.string() + ": " + (ec ? ec.message() : "a file is in the way"));
  StartRoutine(Save(std::move(*bytes), folder, fileName + "." + fileType));
}

// The arguments are taken by value because the routine is still running after SaveImage has
// returned and its locals are gone.
platform::Routine ShareManager::Save(std::vector<std::uint8_t> bytes, std::filesystem::path folder,
                                     std::string fileName) {
  ++savesRunning_;
  // Split so that a number can go between the parts: "My Art 03-07-09_05-03-24.png" gives the stem
  // "My Art 03-07-09_05-03-24" and the extension ".png".
  const std::filesystem::path name(fileName);
  const platform::NewFileResult file = platform::WriteNewFile(
      {.folder = folder, .stem = name.stem().string(), .extension = name.extension().string()}, bytes);
  if (!file.path) {
    --savesRunning_;
    SaveFailed("gallery.write_failed", file.error);
    co_return;
  }
  std::string message;
  // Register writes through a reference to `message`, which stays valid during the waits because
  // it lives in this suspended routine.
  co_await Register(file.path->string(), message);
  // Lowered before the event is raised, so listeners that read savesRunning() no longer count this
  // save.
  --savesRunning_;
  OnImageSaved.Invoke(message);
}

// When every answer is "not yet", passes 1 to 30 ask the bridge and pass 31 only sets TIMEOUT.
// With a wait after each pass, that takes at least 31 x 0.5 = 15.5 s.
platform::Routine ShareManager::Register(std::string path, std::string& message) {
  SaveStatus saved = SaveStatus::NOTSAVED;
  std::int32_t count = 0;
  while (saved == SaveStatus::NOTSAVED) {
    ++count;
    if (count > kMaxAttempts)
      saved = SaveStatus::TIMEOUT;
    else
      saved = static_cast<SaveStatus>(MSaveImage(path));
    // Also runs after a final answer, so even a first-try success is reported half a second later.
    co_await Wait(kRetrySeconds);
  }
  message = saved == SaveStatus::TIMEOUT ? kTimeout : saved == SaveStatus::DENIED ? kDenied : path;
  if (message != path) Warn("gallery.not_added", path + ": " + message);
}

// [SECTION] the timelapse film

void ShareManager::SaveFilmToGallery(const std::optional<std::filesystem::path>& film) {
  // No film means it could not be made. The result goes straight to FilmSaved, since OnImageSaved
  // would bring up the picture's toasts.
  if (!film) {
    Warn("gallery.film_failed", "the timelapse film could not be made");
    return FilmSaved(kFailed);
  }
  if (!platform::HasPermission(kStoragePermission)) {
    platform::RequestPermission(kStoragePermission);
    Warn("gallery.not_added", film->string() + ": no storage permission");
    return FilmSaved(kDenied);
  }
  StartRoutine(SaveFilm(film->string()));
}

// Counts in savesRunning_ like a picture save, but writes nothing: the film is already on disk.
platform::Routine ShareManager::SaveFilm(std::string path) {
  ++savesRunning_;
  std::string message;
  co_await Register(std::move(path), message);
  --savesRunning_;
  FilmSaved(message);
}

// Without a bridge the answer is kRefused, so Register needs no null check of its own.
std::int32_t ShareManager::MSaveImage(const std::string& path) {
  if (!obj) return platform::GalleryBridge::kRefused;
  return obj->AddImageToGallery(path);
}

// Measured on the real-time clock, and checked once a frame, so the wait ends on the first frame
// at or after the target. A delay of zero returns without giving up a frame.
platform::Routine ShareManager::Wait(float delay) {
  const platform::Clock& clock = platform::Engine::Current().clock();
  const double pauseTarget = clock.realtimeSinceStartup() + delay;
  while (clock.realtimeSinceStartup() < pauseTarget) co_await platform::NextFrame();
}

void ShareManager::SaveFailed(const char* id, const std::string& reason) {
  Warn(id, "the picture was not saved: " + reason);
  OnImageSaved.Invoke(kFailed);
}

}  // namespace tintora
