/*
 * Keeps the tree of scene objects: who owns whom, where each one sits and whether it is active. An
 * object is owned by its parent's children_ or, without a parent, by its scene's roots_, and
 * parent_ and scene_ must agree with that list. Changes to the tree or the active flag are made
 * first and then handed to Lifecycle::Refresh.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {

SceneObject::~SceneObject() {
  // Children first, so that nothing below outlives what it hangs from.
  children_.clear();
  // Members are destroyed in reverse order of declaration, so without these explicit clears the
  // components would go before the children.
  components_.clear();
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return scene_ && scene_->live();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Lifecycle::Refresh(*this);
}

std::size_t SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

SceneObject& SceneObject::AddChild(std::string name) {
  auto child = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene_));
  child->parent_ = this;
  SceneObject& ref = *child;
  children_.push_back(std::move(child));
  Lifecycle::Refresh(ref);
  return ref;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

bool SceneObject::SetParent(SceneObject* newParent, int index) {
  // The walk starts at newParent itself, so moving an object under itself is refused as well;
  // nullptr skips the loop.
  for (const SceneObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      log::Warn("object.cycle", "cannot move \"" + Path() + "\" under its own descendant");
      return false;
    }
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
  // Between the two lists this local is the sole owner of the object.
  std::unique_ptr<SceneObject> self = std::move(*it);
  from.erase(it);
  Scene* scene = newParent ? newParent->scene_ : scene_;
  auto& to = newParent ? newParent->children_ : scene->roots_;
  // The index counts after the removal: with children A, B, C, moving A to index 1 of the same
  // parent gives B, A, C. A negative index or one past the end appends.
  const auto at = index < 0 || static_cast<std::size_t>(index) > to.size() ? to.end() : to.begin() + index;
  to.insert(at, std::move(self));
  parent_ = newParent;
  // The scene must be right before Refresh, as activeInHierarchy reads it.
  if (scene != scene_) SetSceneRecursive(scene);
  Lifecycle::Refresh(*this);
  return true;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* o = this;
  // An empty path returns this object. Among children of the same name the first one not being
  // destroyed is taken, and the search does not come back to try the others.
  while (!path.empty() && o) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& c : o->children_)
      if (c->name_ == part && !c->destroying_) {
        next = c.get();
        break;
      }
    o = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(o);
}

std::string SceneObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void SceneObject::ForEach(const std::function<void(SceneObject&)>& fn) {
  Walk([&](SceneObject& o) {
    fn(o);
    return true;
  });
}

void SceneObject::Walk(const std::function<bool(SceneObject&)>& fn) {
  if (!fn(*this)) return;
  // The size is read again on each pass, so children that fn appends here are visited too.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(fn);
}

Mat4 SceneObject::LocalMatrix() const {
  return Mat4::Translate(transform.localPosition) * Mat4::Rotate(transform.localEulerAngles) *
         Mat4::Scale(transform.localScale);
}

Mat4 SceneObject::WorldMatrix() const {
  // Nothing is cached: each call multiplies up the whole parent chain, so its cost grows with
  // depth.
  return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component& ref = *c;
  // The component has its owner and its place in the list before it is registered and activated,
  // so its hooks can already find it through the object.
  components_.push_back(std::move(c));
  Engine::Current().Register(ref);
  if (activeCached_) Lifecycle::Activate(ref);
}

void Destroy(SceneObject& object, float delay) { Engine::Current().DestroyLater(object, delay); }
void Destroy(Component& component, float delay) { Engine::Current().DestroyLater(component, delay); }

}  // namespace platform
