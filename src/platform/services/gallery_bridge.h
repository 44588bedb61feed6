// The phone's gallery: a saved picture file is registered there so that the
// photo apps show it, and short on-screen messages (toasts) are shown.
//
// On the desktop the gallery is the user's pictures folder: the file is
// copied into a folder named after the product there (GLib's pictures
// folder, which honours ~/.config/user-dirs.dirs; ~/Pictures when none is
// set), and a toast is the in-app ToastView. The scripted double answers
// from a list of status codes and keeps every call.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class GalleryBridge {
 public:
  // The status codes of AddImageToGallery; any other non-zero value counts
  // as added.
  static constexpr std::int32_t kNotYet = 0;   // not registered yet: ask again
  static constexpr std::int32_t kAdded = 1;
  static constexpr std::int32_t kRefused = 2;
  // Toast durations.
  static constexpr std::int32_t kShort = 0;
  static constexpr std::int32_t kLong = 1;

  virtual ~GalleryBridge() = default;
  // Binds the bridge to the app; once, when the app's saving starts.
  virtual void SetContext() {}
  // Registers the picture file at `path` (a full path) with the gallery.
  virtual std::int32_t AddImageToGallery(const std::string& path) = 0;
  // Shows `text` for a short (kShort) or long (kLong) while.
  virtual void CallToast(const std::string& text, std::int32_t duration) = 0;
};

// Shows `text` in the scene's ToastView for a short (kShort) or long (kLong)
// while; a log line without one. What every gallery's CallToast does.
void ShowToast(const std::string& text, std::int32_t duration);

// The user's pictures folder as GLib names it (XDG_PICTURES_DIR), else
// "Pictures" in the home folder.
std::filesystem::path UserPicturesFolder();

class DesktopGallery final : public GalleryBridge {
 public:
  // Pictures go to a folder named `product` in the user's pictures folder.
  explicit DesktopGallery(std::string product) : product_(std::move(product)) {}

  // Logs where pictures go.
  void SetContext() override;
  // Copies the file into Folder() under its own name (" (2)", ... when the
  // name is taken; never over another file): kAdded, or kRefused (logged
  // "gallery.copy_failed") when it cannot be read or written.
  std::int32_t AddImageToGallery(const std::string& path) override;
  // The ToastView of the scene; a log line without one.
  void CallToast(const std::string& text, std::int32_t duration) override;

  std::filesystem::path Folder() const { return UserPicturesFolder() / product_; }

  // Pictures larger than this are refused.
  static constexpr std::uintmax_t kMaxBytes = 256u << 20;

 private:
  std::string product_;
};

// Answers each AddImageToGallery with the next of `answers`, then with
// `answer` once they are used up, and keeps every call.
class ScriptedGallery final : public GalleryBridge {
 public:
  void SetContext() override { ++contexts; }
  std::int32_t AddImageToGallery(const std::string& path) override;
  void CallToast(const std::string& text, std::int32_t duration) override;

  std::deque<std::int32_t> answers;
  std::int32_t answer = kAdded;
  int contexts = 0;
  std::vector<std::string> added;   // the paths asked for, in order
  std::vector<std::string> toasts;  // the texts shown, in order
};

}  // namespace platform
