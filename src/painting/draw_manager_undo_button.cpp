// The undo button's grey state: "_EffectAmount" of the button image's own
// material copy, animated between 1 (greyed, nothing to undo) and 0.
// (Kept apart from the artwork record code: the UI image class and the
// store's CPU image share the name platform::Image.)
#include "painting/draw_manager.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/material.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"

namespace tintora {

platform::Material* DrawManager::UndoButtonMaterial() const {
  if (!UndoButton) return nullptr;
  auto* image = UndoButton->GetComponent<platform::Image>();
  return image ? image->materialInstance() : nullptr;
}

void DrawManager::FadeUndoButton(float to) {
  if (!UndoButton) return;
  auto* image = UndoButton->GetComponent<platform::Image>();
  platform::Material* m = UndoButtonMaterial();
  if (!image || !m) return;
  platform::TweenFloat(
      platform::Handle<platform::Object>(image), [m] { return m->GetFloat("_EffectAmount").value_or(0.f); },
      [m](float v) { m->SetFloat("_EffectAmount", v); }, to, kUndoFadeSeconds);
}

}  // namespace tintora
