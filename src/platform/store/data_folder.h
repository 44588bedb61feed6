// The persistent data folder: where the preference store, saved pictures
// ("My Art") and temporary share files live. On the desktop it is the
// --data-dir folder when one is given, else the per-user folder SDL names
// for this organisation and app (on Linux $XDG_DATA_HOME/veltra/Tintora or
// ~/.local/share/veltra/Tintora).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class DataFolder {
 public:
  static constexpr const char* kOrganisation = "veltra";
  static constexpr const char* kApplication = "Tintora";
  // File name of the preference store inside the data folder.
  static constexpr const char* kPreferenceFileName = "prefs.db";

  // The absolute data folder, created (with its parents) when missing:
  // `data_dir` when given, else the per-user folder. std::nullopt, with a log
  // error "store.data_folder", when it cannot be created or is not a folder;
  // `why`, when given, then holds the reason.
  static std::optional<std::filesystem::path> Resolve(const std::optional<std::filesystem::path>& data_dir,
                                                      std::string* why = nullptr);

  // The preference store file inside `folder`.
  static std::filesystem::path PreferenceFile(const std::filesystem::path& folder) {
    return folder / kPreferenceFileName;
  }

  // The data folder of this run, for the code that writes files there (the
  // app sets the one it resolved, a test a temporary folder); empty until set.
  static const std::filesystem::path& Persistent() { return persistent_; }
  static void SetPersistent(std::filesystem::path folder) { persistent_ = std::move(folder); }

 private:
  static inline std::filesystem::path persistent_;
};

}  // namespace platform
