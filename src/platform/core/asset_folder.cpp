/*
 * Picks the asset folder by testing candidates for a scenes folder: first the installed path
 * relative to the executable, then the source assets for a program inside the build tree. Root
 * runs that search once and keeps the answer, and File builds its paths on it.
 */
#include "platform/core/asset_folder.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// With the error code, a missing or unreadable folder counts as no instead of throwing.
bool HoldsAssets(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder / "scenes", ec);
}

// `inner` is `outer` or lies below it (both made absolute and normal).
bool Inside(const fs::path& inner, const fs::path& outer) {
  // Whole path parts are compared, so /src/build2 is not inside /src/build, though the text begins
  // the same.
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  const fs::path b = fs::weakly_canonical(outer, ec);
  if (ec || b.empty()) return false;
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;  // a trailing separator
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

fs::path ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  fs::path out(base);
  SDL_free(base);
  return out;
}

}  // namespace

std::optional<fs::path> AssetFolder::Find(const fs::path& exeDir, const fs::path& installed, const fs::path& buildTree,
                                          const fs::path& sourceAssets) {
  if (!exeDir.empty()) {
    // With `installed` as ../share/x, /opt/bin gives /opt/share/x.
    const fs::path beside = (exeDir / installed).lexically_normal();
    if (HoldsAssets(beside)) return beside;
  }
  if (!exeDir.empty() && !buildTree.empty() && Inside(exeDir, buildTree) && HoldsAssets(sourceAssets))
    return sourceAssets;
  return std::nullopt;
}

const fs::path& AssetFolder::Root() {
  // Runs on the first call only; a failed search is kept as well, so the error is logged once.
  static const fs::path root = [] {
    const auto found = Find(ExecutableFolder(), TINTORA_INSTALLED_ASSETS, TINTORA_BUILD_TREE, TINTORA_ASSET_DIR);
    if (!found) {
      log::Error("assets.missing", "no asset folder: looked in " + Describe());
      return fs::path();
    }
    log::Debug("assets: " + found->string());
    return *found;
  }();
  return root;
}

fs::path AssetFolder::File(const std::string& relative) { return Root() / relative; }

std::string AssetFolder::Describe() {
  const fs::path exe = ExecutableFolder();
  return (exe / TINTORA_INSTALLED_ASSETS).lexically_normal().string() + " (beside the program) and, for a program in the build folder " +
         std::string(TINTORA_BUILD_TREE) + ", " + TINTORA_ASSET_DIR;
}

}  // namespace platform
