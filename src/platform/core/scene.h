// A scene: the roots of one tree of scene objects. Only a live scene's
// objects get lifecycle calls; a scene being loaded is built while not live
// and comes alive when it is activated.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_object.h"

namespace platform {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  // Destroys every object at once, running their Disabled and Destroyed hooks.
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool live() const { return live_; }

  // Creates a new, active root object.
  SceneObject& CreateObject(std::string name);
  std::size_t rootCount() const { return roots_.size(); }
  SceneObject* root(std::size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
  // The object at a path whose first name is a root's ("Canvas/Panel/Button").
  SceneObject* Find(std::string_view path) const;

 private:
  friend class SceneObject;
  friend class SceneManager;
  friend class Lifecycle;
  void SetLive(bool live);
  // Destroys every root now.
  void Clear();

  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  bool live_ = false;
};

}  // namespace platform
