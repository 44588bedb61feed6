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
  for (std::size_t i = 0; i < roots_.size(); ++i) Lifecycle::Refresh(*roots_[i]);
}

void Scene::Clear() {
  while (!roots_.empty()) Lifecycle::DestroyNow(*roots_.back());
  live_ = false;
}

}  // namespace platform
