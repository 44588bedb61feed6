#include "platform/core/scene.h"

#include "platform/core/lifecycle.h"

namespace platform {

Scene::~Scene() { Clear(); }

SceneObject& Scene::CreateObject(std::string name) {
  auto o = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), this));
  SceneObject& ref = *o;
  roots_.push_back(std::move(o));
  Lifecycle::Refresh(ref);
  return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_)
    if (r->name() == first && !r->destroying()) {
      if (slash == std::string_view::npos) return r.get();
      return r->Find(path.substr(slash + 1));
    }
  return nullptr;
}

void Scene::SetLive(bool live) {
  if (live_ == live) return;
  live_ = live;
  // Hooks may move roots out (DontDestroyOnLoad) or add new ones while this
  // runs; walk a snapshot and skip roots that have left the scene.
  std::vector<Handle<SceneObject>> roots;
  roots.reserve(roots_.size());
  for (const auto& r : roots_) roots.emplace_back(r.get());
  for (const auto& h : roots)
    if (SceneObject* r = h.Get(); r && r->scene() == this) Lifecycle::Refresh(*r);
}

void Scene::Clear() {
  while (!roots_.empty()) Lifecycle::DestroyNow(*roots_.back());
  live_ = false;
}

}  // namespace platform
