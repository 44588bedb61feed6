// Where the app's assets (scenes, shaders, pictures, sounds) are read from.
// An installed binary finds them relative to itself, wherever the prefix
// is: <prefix>/bin/tintora reads <prefix>/share/tintora. A binary run from
// its build folder reads the source tree's assets/ instead; no other binary
// ever does, so an installed copy cannot pick up a checkout by accident.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class AssetFolder {
 public:
  // The asset folder of this process, found once; empty when there is none
  // (Describe says where it looked).
  static const std::filesystem::path& Root();
  // A file under the asset folder, from a path relative to it.
  static std::filesystem::path File(const std::string& relative);
  // Where Root() looks, for the message when it finds nothing.
  static std::string Describe();

  // The folder for an executable in `exeDir`: `exeDir`/`installed` when it
  // holds a scenes/ folder, else `sourceAssets` when `exeDir` lies inside
  // `buildTree` and the folder holds scenes/; none otherwise.
  static std::optional<std::filesystem::path> Find(const std::filesystem::path& exeDir,
                                                   const std::filesystem::path& installed,
                                                   const std::filesystem::path& buildTree,
                                                   const std::filesystem::path& sourceAssets);
};

}  // namespace platform
