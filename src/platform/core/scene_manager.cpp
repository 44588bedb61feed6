/*
 * Keeps builders by name and swaps scenes at the end of a frame. LoadScene and LoadSceneAsync only
 * note a request; EndOfFrame does the building and passes the finished scene to Activate. Plain
 * and staged builders are stored in the same form, so both kinds of load run either one.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")), active_(std::make_unique<Scene>("Untitled")) {
  persistent_->SetLive(true);
  active_->SetLive(true);
}

SceneManager::~SceneManager() {
  // Scenes still being loaded go first, then the active scene, then the
  // survivors, so that objects outlive nothing they hang from.
  for (auto& load : loads_) {
    // The build goes before its scene because it may hold a reference to it, as WholeBuild does.
    // Both are reset explicitly since a caller may still share the AsyncLoad and would otherwise
    // keep them alive.
    load->build_.reset();
    load->staged_.reset();
  }
  active_.reset();
  persistent_.reset();
}

namespace {

// A plain builder as a build of one slice.
class WholeBuild final : public SceneBuild {
 public:
  WholeBuild(std::shared_ptr<SceneManager::Builder> builder, Scene& scene)
      : builder_(std::move(builder)), scene_(scene) {}
  float Step() override {
    (*builder_)(scene_);
    return 1;
  }

 private:
  std::shared_ptr<SceneManager::Builder> builder_;
  Scene& scene_;
};

}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
  // Each build shares this one Builder, so registering the name again does not destroy a builder
  // that a running build still uses.
  auto shared = std::make_shared<Builder>(std::move(builder));
  builders_[std::move(name)] = [shared](Scene& scene) -> std::unique_ptr<SceneBuild> {
    return std::make_unique<WholeBuild>(shared, scene);
  };
}

void SceneManager::RegisterStaged(std::string name, StagedBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, builder] : builders_) names.push_back(name);
  return names;
}

bool SceneManager::LoadScene(const std::string& name) {
  if (!Has(name)) {
    log::Warn("scene.unknown", "no scene named \"" + name + "\"");
    return false;
  }
  // A later request in the same frame replaces this one: after "A" and then "B", only "B" is
  // built.
  pendingLoad_ = name;
  return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!Has(name)) {
    log::Warn("scene.unknown", "no scene named \"" + name + "\"");
    return nullptr;
  }
  auto load = std::make_shared<AsyncLoad>();
  load->name_ = name;
  loads_.push_back(load);
  return load;
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  if (root->scene() == persistent_.get()) return;
  Scene* from = root->scene();
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(), [&](const auto& p) { return p.get() == root; });
  if (it == from->roots_.end()) return;
  // Ownership is taken out first, so the erase removes an empty pointer and not the object.
  std::unique_ptr<SceneObject> owned = std::move(*it);
  from->roots_.erase(it);
  owned->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(owned));
}

void SceneManager::Activate(std::unique_ptr<Scene> scene) {
  // The old scene is cleared while active_ still points to it, and the new one is installed before
  // it goes live, so hooks that call active() get a valid scene in both steps.
  active_->Clear();
  active_ = std::move(scene);
  active_->SetLive(true);
}

void SceneManager::EndOfFrame() {
  if (!pendingLoad_.empty()) {
    // The request is emptied before building, so a LoadScene made by the builder or by a hook is
    // kept for the next end of frame.
    const std::string name = std::exchange(pendingLoad_, {});
    auto scene = std::make_unique<Scene>(name);
    std::unique_ptr<SceneBuild> build = builders_.at(name)(*scene);
    if (build) build->RunToEnd();
    build.reset();
    Activate(std::move(scene));
  }
  // One slice of each background load a frame, then the wait to activate.
  for (std::size_t i = 0; i < loads_.size(); ++i) {
    // Building or activating may add loads and reallocate the vector. The copied pointer stays
    // valid, and the index loop also reaches the new entries.
    std::shared_ptr<AsyncLoad> load = loads_[i];
    if (!load->built_) {
      if (!load->staged_) {
        load->staged_ = std::make_unique<Scene>(load->name_);
        load->build_ = builders_.at(load->name_)(*load->staged_);
      }
      const float share = load->build_ ? std::clamp(load->build_->Step(), 0.f, 1.f) : 1.f;
      // A share of 0.5 shows as 0.45 and a full one as 0.9; a builder that returned no build
      // counts as complete.
      load->progress_ = 0.9f * share;
      if (share >= 1) {
        load->build_.reset();
        load->built_ = true;
      }
    } else if (load->allowSceneActivation) {
      Activate(std::move(load->staged_));
      load->progress_ = 1;
      load->done_ = true;
    }
  }
  // Finished loads are removed after the loop so that indexes do not shift during it; a caller's
  // pointer still reads them as done.
  std::erase_if(loads_, [](const auto& l) { return l->done_; });
}

}  // namespace platform
