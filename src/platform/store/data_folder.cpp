/*
 * Turns the caller's choice, or SDL's per-user path when there is none, into one absolute,
 * normalised folder that exists on disk. Each failure goes through one helper that logs the
 * reason, copies it to the caller and yields nullopt. Persistent() is left untouched; setting it
 * is the caller's step.
 */
#include "platform/store/data_folder.h"

#include <SDL.h>

#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

std::optional<std::filesystem::path> DataFolder::Resolve(const std::optional<std::filesystem::path>& data_dir,
                                                        std::string* why) {
  namespace fs = std::filesystem;
  auto fail = [why](const std::string& reason) -> std::optional<fs::path> {
    log::Error("store.data_folder", reason);
    if (why) *why = reason;
    return std::nullopt;
  };
  fs::path folder;
  if (data_dir) {
    if (data_dir->empty()) {
      return fail("the data folder given is an empty path");
    }
    folder = *data_dir;
  } else {
    // SDL creates the folder itself; it ends in a separator.
    char* pref = SDL_GetPrefPath(kOrganisation, kApplication);
    if (!pref) {
      return fail(std::string("no per-user data folder: ") + SDL_GetError() + ". Pass --data-dir DIR to choose one.");
    }
    // With the trailing separator, parent_path only drops that separator. The path copies the
    // characters, so SDL's buffer can be freed next.
    folder = fs::path(pref).parent_path();
    SDL_free(pref);
  }

  std::error_code ec;
  folder = fs::absolute(folder, ec).lexically_normal();
  if (ec) {
    return fail("cannot resolve the data folder " + folder.string() + ": " + ec.message());
  }
  if (!folder.has_filename()) folder = folder.parent_path();  // "/x/y/" -> "/x/y"
  fs::create_directories(folder, ec);
  // A folder that already exists leaves `ec` clear, so the error code is tested, not the returned
  // bool.
  if (ec || !fs::is_directory(folder)) {
    return fail("cannot create the data folder " + folder.string() + ": " +
                (ec ? ec.message() : std::string("a file of that name is in the way")));
  }
  return folder;
}

}  // namespace platform
