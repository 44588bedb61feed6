// Shows one child subtree while the toggle on the same object is on and
// another while it is off: a switch whose two states are drawn as whole
// pictures (an "on" icon and an "off" icon on their own bubbles), which a
// toggle's single check-mark graphic cannot do.
#pragma once

#include "platform/core/component.h"

namespace platform {

class SceneObject;
class Toggle;

class ToggleLook : public Component {
 public:
  SceneObject* whenOn = nullptr;
  SceneObject* whenOff = nullptr;

  // Shows the look of the toggle's current state now.
  void Refresh();

 protected:
  void Enabled() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
};

}  // namespace platform
