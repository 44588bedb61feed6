// Internal to the core: the lifecycle transitions that SceneObject, Scene
// and Engine share. Not for app code.
#pragma once

namespace platform {

class Component;
class SceneObject;

class Lifecycle {
 public:
  // Brings the hooks of this subtree in line with activeInHierarchy.
  static void Refresh(SceneObject& root);
  static void Activate(Component& c);
  static void Deactivate(Component& c);
  // Runs Disabled and Destroyed over the subtree, then frees it.
  static void DestroyNow(SceneObject& object);
  static void DestroyNow(Component& component);
};

}  // namespace platform
