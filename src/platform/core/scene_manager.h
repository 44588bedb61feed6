// Scenes by name: the active scene, a persistent scene for objects that
// survive scene changes, and loading (at once or in the background with
// activation held back until it is allowed).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"

namespace platform {

// A scene built a slice at a time. Each Step does the next slice of the work
// and returns the share done so far, 1 once the scene is complete; a
// background load runs one Step a frame, a load at once runs them all.
class SceneBuild {
 public:
  virtual ~SceneBuild() = default;
  virtual float Step() = 0;
  // Does all the work left at once (a load that is not in the background).
  virtual void RunToEnd() {
    while (Step() < 1) {
    }
  }
};

// The state of a background load. Progress follows the build up to 0.9,
// which it reaches once the scene is built; it reaches 1 and isDone turns
// true when the scene is activated, which waits while allowSceneActivation
// is false.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  float progress_ = 0;
  bool done_ = false;
  std::unique_ptr<Scene> staged_;
  std::unique_ptr<SceneBuild> build_;
  bool built_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  // Starts a build of the scene into an empty scene.
  using StagedBuilder = std::function<std::unique_ptr<SceneBuild>(Scene&)>;

  SceneManager();
  ~SceneManager();

  // Makes a scene loadable by name; the builder fills an empty scene.
  void Register(std::string name, Builder builder);
  // The same for a scene built over several frames when loaded in the background.
  void RegisterStaged(std::string name, StagedBuilder builder);
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  // The registered names, sorted.
  std::vector<std::string> Names() const;

  Scene& active() { return *active_; }
  Scene& persistent() { return *persistent_; }

  // Replaces the active scene at the end of this frame. Unknown names are
  // refused with a warning.
  bool LoadScene(const std::string& name);
  // Builds the scene over the coming frames; see AsyncLoad. Unknown names
  // give nullptr with a warning. The caller and the manager share the state.
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  // Moves the root of this object's tree into the persistent scene.
  void DontDestroyOnLoad(SceneObject& object);

  // Called by the engine at the end of each frame.
  void EndOfFrame();
  // A scene is being built or waits to be activated: frames go on.
  bool loading() const { return !pendingLoad_.empty() || !loads_.empty(); }

 private:
  void Activate(std::unique_ptr<Scene> scene);

  // Every scene is built in slices; a plain builder is one slice.
  std::map<std::string, StagedBuilder> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::string pendingLoad_;
  std::vector<std::shared_ptr<AsyncLoad>> loads_;
};

}  // namespace platform
