/*
 * Settles where the app keeps its data: the folder given, or else SDL's per-user one, made
 * absolute, created if missing and returned without a trailing separator; each failure is logged
 * and gives std::nullopt.
 */
#include "platform/store/data_folder.h"

#include <SDL.h>

#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

std::optional<std::filesystem::path> DataFolder::Resolve(const std::optional<std::filesystem::path>& data_dir) {
  namespace fs = std::filesystem;
  fs::path folder;
  if (data_dir) {
    if (data_dir->empty()) {
      log::Error("store.data_folder", "the data folder given is an empty path");
      return std::nullopt;
    }
    folder = *data_dir;
  } else {
    // SDL creates the folder itself; it ends in a separator.
    char* pref = SDL_GetPrefPath(kOrganisation, kApplication);
    if (!pref) {
      log::Error("store.data_folder", std::string("no per-user data folder: ") + SDL_GetError() +
                                          ". Pass --data-dir DIR to choose one.");
      return std::nullopt;
    }
    // The path is copied out before SDL's string is freed.
    folder = fs::path(pref).parent_path();
    SDL_free(pref);
  }

  std::error_code ec;
  folder = fs::absolute(folder, ec).lexically_normal();
  if (ec) {
    log::Error("store.data_folder", "cannot resolve the data folder " + folder.string() + ": " + ec.message());
    return std::nullopt;
  }
  // Normalising can itself leave a separator at the end: "." inside /x becomes "/x/".
  if (!folder.has_filename()) folder = folder.parent_path();  // "/x/y/" -> "/x/y"
  fs::create_directories(folder, ec);
  // A folder that already exists is no error, so later starts pass here too.
  if (ec || !fs::is_directory(folder)) {
    log::Error("store.data_folder", "cannot create the data folder " + folder.string() + ": " +
                                        (ec ? ec.message() : std::string("a file of that name is in the way")));
    return std::nullopt;
  }
  return folder;
}

}  // namespace platform
