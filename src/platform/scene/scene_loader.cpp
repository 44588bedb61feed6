/*
 * Loads a scene in one blocking call by running a SceneFileBuild to its end on the calling thread,
 * and turns the errors collected into text.
 */
#include "platform/scene/scene_loader.h"

#include "platform/core/asset_folder.h"
#include "platform/scene/scene_file_build.h"

namespace platform {

std::filesystem::path DefaultAssetRoot() { return AssetFolder::Root(); }

std::string SceneError::Message() const {
  // An empty JSON path drops out with its separator: file "a.json" and reason "bad" give "a.json:
  // bad".
  return file + ": " + (jsonPath.empty() ? "" : jsonPath + ": ") + reason;
}

std::string SceneLoadResult::Message() const {
  std::string out;
  for (const SceneError& e : errors) {
    // The newline goes between messages only, so a result without errors gives an empty string.
    if (!out.empty()) out.push_back('\n');
    out += e.Message();
  }
  return out;
}

SceneLoadResult LoadSceneText(std::string_view text, const std::string& fileName, Scene& scene,
                              const ComponentRegistry& registry, const SceneLoadOptions& options) {
  // decodeThreads stays 0 here, so no workers are started.
  SceneFileBuild build(std::string(text), fileName, scene, registry, SceneBuildDesc{.load = options});
  build.RunToEnd();
  return build.result();
}

SceneLoadResult LoadSceneFile(const std::filesystem::path& file, Scene& scene, const ComponentRegistry& registry,
                              const SceneLoadOptions& options) {
  SceneFileBuild build(file, scene, registry, SceneBuildDesc{.load = options});
  build.RunToEnd();
  return build.result();
}

}  // namespace platform
