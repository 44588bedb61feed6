/*
 * Mirrors the toggle's state onto two subtrees, calling SetActive only where the flag differs, so
 * repeated refreshes change nothing.
 */
#include "platform/ui/toggle_look.h"

#include "platform/core/scene_object.h"
#include "platform/ui/toggle.h"

namespace platform {

void ToggleLook::Refresh() {
  const Toggle* toggle = object().GetComponent<Toggle>();
  if (!toggle) return;
  const bool on = toggle->isOn();
  if (whenOn && whenOn->activeSelf() != on) whenOn->SetActive(on);
  if (whenOff && whenOff->activeSelf() == on) whenOff->SetActive(!on);
}

}  // namespace platform
