// DrawManager: returning the tool buttons' animations to normal before a
// tool button plays its own press.
#include "painting/draw_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/animator.h"

namespace tintora {

void DrawManager::DisableAllAnimation() {
  // Pen stays as it is: no control selects it.
  for (platform::SceneObject* button : {toolsButton.Fill, toolsButton.Brush, toolsButton.Pattern, toolsButton.Sticker})
    if (button)
      if (auto* animator = button->GetComponent<platform::Animator>()) animator->SetTrigger("Normal");
}

bool DrawManager::IsToolButton(const platform::SceneObject& button) const {
  for (const platform::SceneObject* tool :
       {toolsButton.Fill, toolsButton.Brush, toolsButton.Pen, toolsButton.Pattern, toolsButton.Sticker})
    if (tool == &button) return true;
  return false;
}

}  // namespace tintora
