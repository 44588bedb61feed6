/*
 * Keeps saved pictures by copying them into the product's folder under the user's pictures folder.
 * A copy passes through three steps, reading the source, creating the folder and writing a new
 * file, and the first failure leaves its reason in error for the one warning at the end.
 */
#include <glib.h>

#include <system_error>

#include "platform/core/log.h"
#include "platform/services/gallery_bridge.h"
#include "platform/store/new_file.h"

namespace platform {

std::filesystem::path UserPicturesFolder() {
  // GLib returns null when no pictures folder is configured.
  if (const gchar* dir = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES); dir && *dir) return dir;
  return std::filesystem::path(g_get_home_dir()) / "Pictures";
}

void DesktopGallery::SetContext() { log::Info("gallery: pictures are copied to " + Folder().string()); }

std::int32_t DesktopGallery::AddImageToGallery(const std::string& path) {
  const std::filesystem::path source(path);
  const std::filesystem::path folder = Folder();
  std::string error;
  // The whole picture is held in memory, which kMaxBytes bounds at 256 MiB.
  const std::optional<std::string> bytes = ReadWholeFile(source, kMaxBytes, error);
  std::error_code ec;
  if (bytes) {
    std::filesystem::create_directories(folder, ec);
    if (ec) error = "cannot create " + folder.string() + ": " + ec.message();
  }
  // Reached with a failed read or folder, this is skipped and error already holds the reason.
  if (bytes && !ec) {
    const NewFileResult copy = WriteNewFile(
        {.folder = folder, .stem = source.stem().string(), .extension = source.extension().string()},
        {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (copy.path) {
      log::Info("gallery.added " + copy.path->string());
      return kAdded;
    }
    error = copy.error;
  }
  log::Warn("gallery.copy_failed", "the picture " + path + " was not added to " + folder.string() + ": " + error);
  return kRefused;
}

void DesktopGallery::CallToast(const std::string& text, std::int32_t duration) { ShowToast(text, duration); }

}  // namespace platform
