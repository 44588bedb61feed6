// Builds scene objects from a scene file. The format:
//
//   {
//     "objects": [                                   roots, in order
//       {
//         "name": "Canvas",                          required; no "/" or ":"
//         "active": true, "layer": 5,                optional
//         "transform": {"position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1]},
//         "components": [
//           {"type": "Mover", "enabled": true, "speed": 2.5, "target": "@Canvas/Button:Button"}
//         ],
//         "children": [ ... ]
//       },
//       {"name": "Swatch", "template": true, ...},  built inactive, copied at run time
//       {"name": "Red", "copy": "@Swatch", "transform": {...}}   a copy built at load
//     ]
//   }
//
// Loading runs in passes: every object and component is built and every
// value read; then every reference is resolved by path, so references may
// point forward and between siblings. Inside a copy, references into the
// copied subtree point into the copy. Any failure fails the whole load:
// nothing stays in the scene, and every failure names the file, the JSON
// path and the reason. Needs a live Engine (components register with it).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/scene.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/read_context.h"
#include "platform/scene/scene_error.h"

namespace platform {

struct SceneLoadOptions {
  std::filesystem::path assetRoot;  // empty: the app's assets/ folder
  SceneLimits limits;
};

// The app's assets/ folder.
std::filesystem::path DefaultAssetRoot();

// Reads a scene file and adds its roots to `scene`.
SceneLoadResult LoadSceneFile(const std::filesystem::path& file, Scene& scene, const ComponentRegistry& registry,
                              const SceneLoadOptions& options = {});
// The same from text; `fileName` names it in messages.
SceneLoadResult LoadSceneText(std::string_view text, const std::string& fileName, Scene& scene,
                              const ComponentRegistry& registry, const SceneLoadOptions& options = {});

}  // namespace platform
