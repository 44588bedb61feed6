/*
 * Turns a key press into a press of the button on the same object, once a raycast at the button's
 * centre shows that object in front.
 */
#include "painting/key_shortcut.h"

#include "painting/animated_button.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_raycast.h"

namespace tintora {

namespace {

bool IsSelfOrBelow(const platform::SceneObject& self, const platform::SceneObject* o) {
  // Walks up the parents, so a hit on a child of the button counts too.
  for (; o; o = o->parent())
    if (o == &self) return true;
  return false;
}

}  // namespace

bool KeyShortcut::Reachable() const {
  const auto* button = object().GetComponent<AnimatedButton>();
  const auto* rect = object().GetComponent<platform::RectTransform>();
  if (!button || !button->interactable || !rect || !object().activeInHierarchy()) return false;
  const std::vector<platform::RaycastResult> hits = platform::RaycastAll(rect->ScreenRect().center());
  return !hits.empty() && IsSelfOrBelow(object(), hits.front().object);
}

void KeyShortcut::Update() {
  // The key is tested first, so the raycast runs only on a press; Reachable also guarantees the
  // button below exists.
  if (!platform::Engine::Current().input().GetKeyDown(key) || !Reachable()) return;
  auto* button = object().GetComponent<AnimatedButton>();
  button->CallAnimation();
  button->onClick().Invoke();
}

}  // namespace tintora
