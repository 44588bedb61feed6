// The share: the earlier share files cleared, the artwork written to a new
// one in the data folder, and the share sheet opened once the file is there.
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/service.h"
#include "platform/services/share_sheet.h"
#include "platform/store/data_folder.h"
#include "platform/store/new_file.h"
#include "platform/store/png_codec.h"
#include "sharing/file_stamps.h"
#include "sharing/share_manager.h"
#include "sound/sound_manager.h"

namespace tintora {

namespace fs = std::filesystem;
using platform::log::Warn;

// The copy has to come first, because Save_Temporarily encodes SharedTexture and never sees the
// texture itself.
void ShareManager::ShareYourArt(const platform::Texture& texture) {
  PlaySound(SoundManager::Sound::Click);
  CopyArtwork(texture, SharedTexture);
  Save_Temporarily();
}

void ShareManager::Clear_SavedScreenShots() {
  const fs::path& data = platform::DataFolder::Persistent();
  if (data.empty()) return;
  std::error_code ec;
  // Matches are collected first and deleted afterwards, so the folder does not change under the
  // iterator.
  std::vector<fs::path> gone;
  for (fs::directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsShareFileName(it->path().filename().string())) gone.push_back(it->path());
  // remove also returns false for a file that is already gone, without setting ec; only a real
  // error is worth a warning.
  for (const fs::path& file : gone)
    if (!fs::remove(file, ec) && ec) Warn("share.clear_failed", "cannot delete " + file.string() + ": " + ec.message());
}

// An empty `error` means all is well so far: each step runs only while it is empty, and every
// failure ends in the one warning and toast at the bottom. Clearing first also frees the name when
// two shares fall within the same second.
void ShareManager::Save_Temporarily() {
  Clear_SavedScreenShots();
  const fs::path& data = platform::DataFolder::Persistent();
  std::string error = data.empty() ? "there is no data folder" : "";
  std::optional<std::vector<std::uint8_t>> bytes;
  if (error.empty()) {
    bytes = platform::EncodePng(SharedTexture);
    if (!bytes) error = "the artwork could not be encoded as PNG";
  }
  if (error.empty()) {
    const platform::NewFileResult file =
        platform::WriteNewFile({.folder = data, .stem = ShareFileStem(Now()), .extension = ".png"}, *bytes);
    if (file.path) {
      StartRoutine(DelayedShare_Image(file.path->string()));
      return;
    }
    error = file.error;
  }
  // No file, no sheet; the user is told instead of left waiting for one.
  Warn("share.write_failed", "nothing to share: " + error);
  Toast(kShareFailedToast);
}

// The path is held by value because the routine can outlive its caller. The first check comes
// before any wait, so a file that is already there opens the sheet without delay; otherwise it
// looks again every 0.05 s of game time.
platform::Routine ShareManager::DelayedShare_Image(std::string path) {
  std::error_code ec;
  while (!fs::exists(path, ec)) co_await platform::WaitSeconds(kShareCheckSeconds);
  OpenShareSheet(path);
}

void ShareManager::OpenShareSheet(const std::string& path) {
  platform::ShareRequest request;
  request.files.push_back(path);
  request.title = kSheetTitle;
  // Without a sheet service the written file stays in the data folder until the next clearing.
  if (platform::ShareSheet* sheet = platform::Service<platform::ShareSheet>::Get())
    sheet->Share(request);
  else
    Warn("share.no_sheet", "no share sheet: " + path + " not offered");
}

}  // namespace tintora
