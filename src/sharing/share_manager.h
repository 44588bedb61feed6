// Saving and sharing the finished artwork, and the back key.
//
// Saving (SaveToGallery): with the storage permission, the artwork is
// written as a PNG into the data folder's "My Art" folder under the local
// time ("My Art hh-mm-ss_dd-MM-yy.png"; " (2)", ... when the name is taken,
// never over an earlier picture; written under a temporary name and renamed
// when complete), then the gallery bridge is asked to register it: at once
// and every 0.5 s of real time while it answers "not yet", at most 30
// times. The outcome is raised through OnImageSaved 0.5 s after the last
// attempt: the file's path, "DENIED" (the gallery refused it), "TIMEOUT"
// (it never said yes) or "FAILED" (nothing could be written). Its handler
// shows a toast for each: "Image Saved" with the PhotoSaved sound only for
// a path, its own message otherwise. Without the permission a save only
// asks for it.
//
// The timelapse film (SaveFilmToGallery), written in "My Art" by the paint
// screen, is registered the same way, with toasts of its own: "Film Saved"
// with the PhotoSaved sound, or why it is only in My Art, or that it could
// not be made. Without the permission it is asked for, and the film stays
// in My Art.
//
// Sharing (ShareYourArt): the app's earlier share files in the data folder
// are deleted, the artwork is written there as
// "dd-MM-yyyy_HH:mm:ss_My Shared Art.png" and, once the file is there, the
// share sheet is opened for it under the title "Select sharing app".
//
// Back key: each frame, the press of the back key goes to the first
// switched-on BackButton of the shown panels.
//
// The services come from platform::Service: GalleryBridge (taken when the
// component starts), Permissions, ShareSheet. The data folder is
// platform::DataFolder::Persistent(). The paint screen reaches the component
// as ArtworkSharing::current.
//
// Member functions by concern: share_manager.cpp (lifecycle, outcome),
// share_manager_save.cpp (the gallery save), share_manager_share.cpp (the
// share), share_manager_back_key.cpp (the back key).
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "painting/artwork_sharing.h"
#include "platform/core/component.h"
#include "platform/store/pixel_image.h"
#include "platform/ui/ui_event.h"

namespace platform {
class GalleryBridge;
}

namespace tintora {

class ShareManager : public platform::Component, public ArtworkSharing {
 public:
  // The gallery bridge's answer, taken as it comes.
  enum class SaveStatus : std::int32_t { NOTSAVED = 0, SAVED = 1, DENIED = 2, TIMEOUT = 3 };

  // The live instance, set when the component is created.
  static inline ShareManager* instance = nullptr;

  // [SECTION] names and texts
  static constexpr const char* kStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
  static constexpr const char* kArtFolder = "My Art";
  static constexpr const char* kSheetTitle = "Select sharing app";
  // OnImageSaved's messages besides a path.
  static constexpr const char* kDenied = "DENIED";
  static constexpr const char* kTimeout = "TIMEOUT";
  static constexpr const char* kFailed = "FAILED";
  // The toasts that follow each outcome.
  static constexpr const char* kSavedToast = "Image Saved";
  static constexpr const char* kDeniedToast = "The gallery did not take the picture. It is still in My Art.";
  static constexpr const char* kTimeoutToast = "The gallery did not answer. The picture is still in My Art.";
  static constexpr const char* kFailedToast = "Oops! The picture could not be saved.";
  static constexpr const char* kShareFailedToast = "Oops! The picture could not be shared.";
  static constexpr const char* kFilmSavedToast = "Film Saved";
  static constexpr const char* kFilmDeniedToast = "The film could not go to your pictures. It is still in My Art.";
  static constexpr const char* kFilmTimeoutToast = "The gallery did not answer. The film is still in My Art.";
  static constexpr const char* kFilmFailedToast = "Oops! The film could not be saved.";
  // Registration attempts at most, the real seconds between them, and the
  // game seconds between the share's checks for its file.
  static constexpr std::int32_t kMaxAttempts = 30;
  static constexpr float kRetrySeconds = 0.5f;
  static constexpr float kShareCheckSeconds = 0.05f;

  // [SECTION] state
  // A copy of the artwork handed in by the last SaveToGallery or
  // ShareYourArt, kept until the next call.
  platform::PixelImage SharedTexture;
  // Told the outcome of every save (see above).
  static inline platform::UiEvent<std::string> OnImageSaved;
  // The gallery bridge, taken from the services when the component starts;
  // nullptr without one.
  platform::GalleryBridge* obj = nullptr;
  // The local time the file names are made from; empty: this computer's.
  static inline std::function<std::tm()> LocalTime;

  // [SECTION] operations
  // Plays Click and saves the artwork to the gallery (see above).
  void SaveToGallery(const platform::Texture& texture) override;
  // Plays Click and offers the artwork through the share sheet.
  void ShareYourArt(const platform::Texture& texture) override;
  // Registers the timelapse film with the gallery (see above); its button
  // makes its own click.
  void SaveFilmToGallery(const std::optional<std::filesystem::path>& film) override;
  // Deletes this app's share files directly in the data folder (names that
  // end in "_My Shared Art.png"); nothing else there, and nothing in its
  // sub-folders.
  void Clear_SavedScreenShots();
  // Save sequences running now.
  int savesRunning() const { return savesRunning_; }

 protected:
  void Created() override;
  void Started() override;
  void Update() override;
  void Destroyed() override;

 private:
  // [SECTION] the gallery save (share_manager_save.cpp)
  void SetContext();
  // One registration attempt.
  std::int32_t MSaveImage(const std::string& path);
  void SaveImage(const platform::PixelImage& texture, const std::string& fileName, const std::string& fileType);
  platform::Routine Save(std::vector<std::uint8_t> bytes, std::filesystem::path folder, std::string fileName);
  // Asks the bridge to register the file at `path`, at once and every
  // kRetrySeconds of real time while it answers "not yet", at most
  // kMaxAttempts times; `message` is then the outcome: the path, kDenied
  // or kTimeout.
  platform::Routine Register(std::string path, std::string& message);
  platform::Routine SaveFilm(std::string path);
  // Yields frame by frame until `delay` seconds of real time have passed.
  platform::Routine Wait(float delay);
  // A save that wrote nothing: logged under `id`, reported as kFailed.
  void SaveFailed(const char* id, const std::string& reason);
  // OnImageSaved's handler: the sound and the toast of the outcome.
  void ImageSaved(const std::string& message);
  // The same for the film, with its own words.
  void FilmSaved(const std::string& message);
  struct OutcomeToasts {
    const char* saved;
    const char* denied;
    const char* timeout;
    const char* failed;
  };
  void Tell(const std::string& message, const OutcomeToasts& toasts);
  void Toast(const std::string& text);

  // [SECTION] the share (share_manager_share.cpp)
  void Save_Temporarily();
  platform::Routine DelayedShare_Image(std::string path);
  void OpenShareSheet(const std::string& path);

  // [SECTION] the back key (share_manager_back_key.cpp)
  void BackKeyDispatch();

  std::tm Now() const;
  static void CopyArtwork(const platform::Texture& texture, platform::PixelImage& into);

  std::optional<platform::UiEvent<std::string>::ListenerId> imageSavedListener_;
  int savesRunning_ = 0;
};

}  // namespace tintora
