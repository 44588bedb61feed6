// Shows and hides its own object from a control's event: a panel's close
// button calls Hide, an open button elsewhere calls Show on the panel.
#pragma once

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace platform {

class PanelSwitch : public Component {
 public:
  void Show() { object().SetActive(true); }
  void Hide() { object().SetActive(false); }
  void SetShown(bool shown) { object().SetActive(shown); }
};

}  // namespace platform
