#include "platform/scene/scene_files.h"

#include <algorithm>
#include <system_error>

#include "platform/core/log.h"

namespace platform {

std::filesystem::path SceneFolder(const SceneFilesDesc& desc) {
  if (!desc.folder.empty()) return desc.folder;
  return (desc.load.assetRoot.empty() ? DefaultAssetRoot() : desc.load.assetRoot) / "scenes";
}

void RegisterSceneFile(SceneManager& scenes, const std::string& name, const ComponentRegistry& registry,
                       const SceneFilesDesc& desc) {
  const std::filesystem::path file = SceneFolder(desc) / (name + ".json");
  scenes.Register(name, [file, &registry, desc](Scene& scene) {
    SceneLoadResult result = LoadSceneFile(file, scene, registry, desc.load);
    if (result.ok()) return;
    for (const SceneError& e : result.errors) log::Error("scene.load_failed", e.Message());
    if (desc.onError) desc.onError(result);
  });
}

std::vector<std::string> RegisterSceneFiles(SceneManager& scenes, const ComponentRegistry& registry,
                                            const SceneFilesDesc& desc) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(SceneFolder(desc), ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  if (ec) log::Warn("scene.folder", "cannot list " + SceneFolder(desc).string() + ": " + ec.message());
  std::sort(names.begin(), names.end());
  for (const auto& name : names) RegisterSceneFile(scenes, name, registry, desc);
  return names;
}

}  // namespace platform
