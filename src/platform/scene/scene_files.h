// Scene files as scenes of the scene manager: a scene named "X" is built
// from X.json in the scenes folder (assets/scenes by default). A file that
// fails to load leaves its scene empty and logs every failure under
// "scene.load_failed"; `onError` lets the app stop at start-up instead.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/scene_manager.h"
#include "platform/scene/scene_loader.h"

namespace platform {

struct SceneFilesDesc {
  std::filesystem::path folder;  // empty: <asset folder>/scenes
  SceneLoadOptions load;
  std::function<void(const SceneLoadResult&)> onError;
};

// The scenes folder `desc` names.
std::filesystem::path SceneFolder(const SceneFilesDesc& desc = {});

// Makes the scene `name` load from <folder>/<name>.json. The registry must
// outlive the scene manager's use of it.
void RegisterSceneFile(SceneManager& scenes, const std::string& name, const ComponentRegistry& registry,
                       const SceneFilesDesc& desc = {});
// Registers every *.json in the folder under its file name without the
// extension; returns the names, sorted.
std::vector<std::string> RegisterSceneFiles(SceneManager& scenes, const ComponentRegistry& registry,
                                            const SceneFilesDesc& desc = {});

}  // namespace platform
