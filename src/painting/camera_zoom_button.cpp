/*
 * Passes the left button's down and up on to the two events and ignores the other buttons.
 */
#include "painting/camera_zoom_button.h"

namespace tintora {

using platform::PointerEventData;

void CameraZoomButton::OnPointerDown(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) onPress.Invoke();
}

void CameraZoomButton::OnPointerUp(PointerEventData& data) {
  if (data.button == PointerEventData::InputButton::Left) onRelease.Invoke();
}

}  // namespace tintora
