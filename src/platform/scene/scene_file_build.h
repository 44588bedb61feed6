// Builds one scene file into a scene a slice at a time, so that a scene
// loaded in the background keeps the frames of the scene on show going and
// reports real progress:
//
//   read the file | parse the JSON | describe the objects and start decoding
//   the images they name on worker threads | wait for the decodes | build the
//   objects | read the components, a few milliseconds a slice (each image
//   is uploaded on this thread as its field is read) | resolve references
//
// (On a fixed clock the build does not stop for the decodes: each image
// field waits for its own as it is read.)
//
// With no worker threads nothing is decoded ahead and every asset loads
// when its field is read, as LoadSceneText does. A build that fails leaves
// the scene as it was, with every failure in result(). Destroying a build
// that is not finished stops its workers and takes back what it built.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/scene.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"

namespace platform {

struct SceneBuildDesc {
  SceneLoadOptions load;
  // Threads decoding images ahead; 0: none.
  int decodeThreads = 0;
  // How long one slice of component reading may run.
  std::chrono::microseconds slice{6000};
  // Repeatable slices for runs on a fixed clock: each slice reads this many
  // components, and an image field waits for its decode rather than the
  // slices checking on them, so the same run takes the same frames whatever
  // the machine.
  // 0: slices by time, as above.
  int componentsPerSlice = 0;
};

class SceneFileBuild {
 public:
  // Builds from a file, read in the first slice.
  SceneFileBuild(std::filesystem::path file, Scene& scene, const ComponentRegistry& registry,
                 const SceneBuildDesc& desc = {});
  // Builds from text; `fileName` names it in messages.
  SceneFileBuild(std::string text, std::string fileName, Scene& scene, const ComponentRegistry& registry,
                 const SceneBuildDesc& desc = {});
  ~SceneFileBuild();
  SceneFileBuild(const SceneFileBuild&) = delete;
  SceneFileBuild& operator=(const SceneFileBuild&) = delete;

  // Does the next slice; returns the share of the work done, 1 once finished.
  float Step();
  // Runs every slice left, waiting for the decodes rather than returning.
  void RunToEnd();
  bool finished() const;
  // The outcome, complete once finished.
  const SceneLoadResult& result() const;

  // The number of images decoded ahead (for tests).
  int preparedCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
