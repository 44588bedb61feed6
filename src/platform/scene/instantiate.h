// Copies of scene objects at run time. A copy builds the subtree again:
// the same objects with their names, flags, layers and transforms, and a
// new component for every component, each registered field copied. A
// reference that points inside the copied subtree points at the matching
// object of the copy; one that points outside stays as it is. The copy is
// independent of its original and of every other copy.
#pragma once

#include "platform/core/scene_object.h"
#include "platform/scene/component_registry.h"

namespace platform {

// Copies `original` with its subtree under `parent` (nullptr: a new root
// of the original's scene), as its last child. The copy's root is active
// (a template is kept inactive; its copies are shown); every other object
// keeps its flag. Its components' hooks run once every field is set.
// Returns nullptr, with an error in the log ("scene.copy_unregistered"),
// when a component of the subtree has no registered type: such a component
// cannot be copied.
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent, const ComponentRegistry& registry);
// The same with ComponentRegistry::Default().
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent);

}  // namespace platform
