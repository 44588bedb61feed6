// A scene object: a named node of a scene's tree with an active flag, a
// transform and the components it owns. Children and components are owned;
// everything else refers to objects through Handle or plain pointers that do
// not outlive the scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {

class Scene;

namespace component_detail {

// Whether `c` (not null) is a T. dynamic_cast gives the same answer for every object of
// one type, but a failing cast compares type names along the whole class
// chain, and the UI asks for components of every element several times a
// frame; so each component type is asked once and the answer kept (per
// thread, as lookups may run on any).
template <class T>
bool IsA(const Component* c) {
  struct Known {
    const std::type_info* type;
    bool is;
  };
  thread_local std::vector<Known> known;
  const std::type_info* type = &typeid(*c);
  for (const Known& k : known)
    if (k.type == type) return k.is;
  const bool is = dynamic_cast<const T*>(c) != nullptr;
  known.push_back({type, is});
  return is;
}

// `c` as a T, once IsA said it is one: a plain downcast where the class
// chain allows it, else (an interface beside Component) the dynamic cast.
template <class T>
T* As(Component* c) {
  if constexpr (requires { static_cast<T*>(c); }) return static_cast<T*>(c);
  else return dynamic_cast<T*>(c);
}

}  // namespace component_detail

struct Transform {
  Vec3 localPosition;
  Vec3 localEulerAngles;  // degrees
  Vec3 localScale{1, 1, 1};
};

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  // Active itself, every ancestor active, and its scene live.
  bool activeInHierarchy() const;
  // Shows or hides the object and its subtree, running the lifecycle hooks.
  void SetActive(bool active);

  Scene* scene() const { return scene_; }
  SceneObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  std::size_t siblingIndex() const;
  // Creates a new, active child at the end of the children.
  SceneObject& AddChild(std::string name);
  // Moves this object under `newParent` (nullptr: a root of its scene) at
  // `index` (-1: last). Refused when it would make a cycle.
  bool SetParent(SceneObject* newParent, int index = -1);
  // The descendant at a path of child names separated by "/", or nullptr.
  SceneObject* Find(std::string_view path) const;
  // The path from the scene root, "Root/Panel/Button".
  std::string Path() const;
  // Calls `fn` for this object and every descendant, parents first.
  void ForEach(const std::function<void(SceneObject&)>& fn);

  Transform transform;
  int layer = 0;  // 0..31, for camera culling and ray casts
  Mat4 LocalMatrix() const;
  Mat4 WorldMatrix() const;
  Vec3 WorldPosition() const { return WorldMatrix().TransformPoint({}); }

  // Adds a component; its hooks run at once if the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroying_ && component_detail::IsA<std::remove_cv_t<T>>(c.get())) return component_detail::As<T>(c.get());
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->destroying_ && component_detail::IsA<std::remove_cv_t<T>>(c.get())) out.push_back(component_detail::As<T>(c.get()));
    return out;
  }
  // The first component of type T on this object or a descendant (parents
  // first); inactive descendants only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) {
    T* found = nullptr;
    Walk([&](SceneObject& o) {
      if (found) return false;
      if (!includeInactive && !o.activeInHierarchy()) return false;
      found = o.GetComponent<T>();
      return !found;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    Walk([&](SceneObject& o) {
      if (!includeInactive && !o.activeInHierarchy()) return false;
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // True once Destroy was asked for; the object goes at the end of the frame.
  bool destroying() const { return destroying_; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Lifecycle;
  friend class SceneManager;
  SceneObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

  void Attach(std::unique_ptr<Component> c);
  // Visits this subtree parents first; `fn` returns false to skip a subtree.
  void Walk(const std::function<bool(SceneObject&)>& fn);
  void SetSceneRecursive(Scene* scene);

  std::string name_;
  Scene* scene_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeCached_ = false;  // activeInHierarchy as the hooks last saw it
  bool destroying_ = false;
};

// Asks for the object (with its subtree) or the component to be destroyed at
// the end of this frame, or once `delay` seconds of scaled time have passed.
void Destroy(SceneObject& object, float delay = 0);
void Destroy(Component& component, float delay = 0);

}  // namespace platform
