// Makes the back key (Escape on the desktop) act as a tap on the visible
// panel's back control: the back control of a panel carries this next to
// its AnimatedButton. When it is shown it switches off the back buttons of
// the panels underneath (`bb`), so one back button is on at a time; with
// `restoreOnHide` it switches them on again when its panel is hidden. While
// the image on `waitPanel` (the fade overlay) catches input, a screen change
// is running and the back key is ignored.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace platform {
class SceneObject;
}

namespace tintora {

class BackButton : public platform::Component {
 public:
  platform::SceneObject* waitPanel = nullptr;
  std::vector<BackButton*> bb;
  // Switch `bb` on again when this button's panel is hidden.
  bool restoreOnHide = true;

  // Raises the click actions of the AnimatedButton on this object, as its
  // click would, without the press animation, tap effect or sound. Nothing
  // while the object is hidden or a screen change is running.
  void BackPressed();

 protected:
  void Enabled() override;
  void Disabled() override;
};

}  // namespace tintora
