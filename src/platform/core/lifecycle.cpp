/*
 * Moves components through Created, Enabled, Disabled and Destroyed, guided by flags kept on them
 * and their objects. activeCached_ holds the active state last acted on, so Refresh touches
 * components only where that state has changed. Destruction marks first, then disables, then
 * notifies, and frees last.
 */
#include "platform/core/lifecycle.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace platform {

void Lifecycle::Refresh(SceneObject& o) {
  const bool active = o.activeInHierarchy();
  if (active != o.activeCached_) {
    o.activeCached_ = active;
    // Indexes, not iterators: hooks may add components and children.
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (active) Activate(c);
      else Deactivate(c);
    }
  }
  // Children are visited even when this object did not change, since their own state may have.
  for (std::size_t i = 0; i < o.children_.size(); ++i) Refresh(*o.children_[i]);
}

void Lifecycle::Activate(Component& c) {
  if (c.destroying_ || !c.object_->activeCached_) return;
  // Created runs once, at the first activation. The flag is set before the call, so a nested
  // Activate cannot run it again.
  if (!c.created_) {
    c.created_ = true;
    c.Created();
  }
  // Created may have hidden the object or disabled the component.
  if (c.enabled_ && !c.live_ && !c.destroying_ && c.object_->activeCached_) {
    c.live_ = true;
    c.Enabled();
  }
}

void Lifecycle::Deactivate(Component& c) {
  if (c.live_) {
    c.live_ = false;
    c.Disabled();
  }
  // Disabling a component alone leaves its routines running; they stop when its object is inactive
  // or it is being destroyed.
  if (!c.object_->activeCached_ || c.destroying_) Engine::Current().StopRoutines(c);
}

namespace {

void MarkDestroying(SceneObject& o, std::vector<SceneObject*>& order) {
  order.push_back(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i) MarkDestroying(*o.child(i), order);
}

}  // namespace

void Lifecycle::DestroyNow(SceneObject& object) {
  std::vector<SceneObject*> subtree;
  MarkDestroying(object, subtree);
  // The whole subtree is marked before any hook runs, so Activate refuses all of these components
  // if a hook tries to bring one back.
  for (SceneObject* o : subtree) {
    o->destroying_ = true;
    for (auto& c : o->components_) c->destroying_ = true;
  }
  for (SceneObject* o : subtree) {
    const bool wasActive = o->activeCached_;
    o->activeCached_ = false;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (wasActive) Deactivate(c);
      Engine::Current().StopRoutines(c);
    }
  }
  // A separate pass, so every Disabled in the subtree comes before the first Destroyed, while all
  // the objects still exist.
  for (SceneObject* o : subtree)
    for (std::size_t i = 0; i < o->components_.size(); ++i)
      if (o->components_[i]->created_) o->components_[i]->Destroyed();

  // Free it: taking it out of its container releases the whole subtree.
  std::unique_ptr<SceneObject> owned;
  // The pointer moves to owned before the erase, so destructors run on return, when the container
  // no longer lists the object.
  auto take = [&](std::vector<std::unique_ptr<SceneObject>>& from) {
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != from.end()) {
      owned = std::move(*it);
      from.erase(it);
    }
  };
  if (object.parent_) take(object.parent_->children_);
  else if (object.scene_) take(object.scene_->roots_);
}

void Lifecycle::DestroyNow(Component& c) {
  c.destroying_ = true;
  Deactivate(c);
  Engine::Current().StopRoutines(c);
  if (c.created_) c.Destroyed();
  auto& list = c.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
  }
}

}  // namespace platform
