// Internal to the UI: sending one event to the components of an object
// that handle it, and finding the object that handles it from a hit element
// up through its parents.
#pragma once

#include <functional>

#include "platform/core/scene_object.h"

namespace platform::ui_detail {

// Calls `fn` on every live component of `object` that implements H; true
// when there was one.
template <class H, class Fn>
bool Execute(SceneObject* object, Fn&& fn) {
  if (!object || !object->activeInHierarchy()) return false;
  std::vector<H*> handlers;
  for (const auto& c : object->components())
    if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) handlers.push_back(h);
  for (H* h : handlers) fn(*h);
  return !handlers.empty();
}

// The nearest object from `object` upward with a live H component.
template <class H>
SceneObject* GetEventHandler(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->parent())
    for (const auto& c : o->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return o;
  return nullptr;
}

// Sends to the nearest handling object; returns it, or nullptr.
template <class H, class Fn>
SceneObject* ExecuteHierarchy(SceneObject* object, Fn&& fn) {
  SceneObject* target = GetEventHandler<H>(object);
  if (target) Execute<H>(target, fn);
  return target;
}

}  // namespace platform::ui_detail
