/*
 * Turns left clicks and direct presses into onClick, provided the button is interactable.
 */
#include "platform/ui/button.h"

namespace platform {

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace platform
