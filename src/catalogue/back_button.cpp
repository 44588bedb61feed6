#include "catalogue/back_button.h"

#include "painting/animated_button.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace tintora {

void BackButton::Enabled() {
  for (BackButton* below : bb)
    if (below) below->SetEnabled(false);
}

void BackButton::Disabled() {
  // Only the panel going away hands the back key back; a button switched
  // off by a panel opening above it does not.
  if (!restoreOnHide || object().activeInHierarchy()) return;
  for (BackButton* below : bb)
    if (below) below->SetEnabled(true);
}

void BackButton::BackPressed() {
  if (!object().activeInHierarchy()) return;
  if (waitPanel)
    if (const auto* image = waitPanel->GetComponent<platform::Image>(); image && image->raycastTarget) return;
  if (auto* button = object().GetComponent<AnimatedButton>()) button->onClick().Invoke();
}

}  // namespace tintora
