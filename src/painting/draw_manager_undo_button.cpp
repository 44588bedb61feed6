// The undo and redo buttons' grey state: "_EffectAmount" of the button
// image's own material copy, animated between 1 (greyed, nothing to undo or
// redo) and 0.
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

namespace {

void FadeButton(platform::SceneObject* button, float to, float seconds) {
  auto* image = button ? button->GetComponent<platform::Image>() : nullptr;
  platform::Material* m = image ? image->materialInstance() : nullptr;
  if (!m) return;
  platform::TweenFloat(
      platform::Handle<platform::Object>(image), [m] { return m->GetFloat("_EffectAmount").value_or(0.f); },
      [m](float v) { m->SetFloat("_EffectAmount", v); }, to, seconds);
}

}  // namespace

void DrawManager::FadeUndoButton(float to) { FadeButton(UndoButton, to, kUndoFadeSeconds); }

void DrawManager::FadeRedoButton(float to) { FadeButton(RedoButton, to, kUndoFadeSeconds); }

}  // namespace tintora
