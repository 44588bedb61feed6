// The press and the release of a zoom button as two events the layout binds
// (to CameraZoom::OnZoomInPress and OnZoomInPressRelease, or the zoom-out
// pair): panning pauses while the button is held. It sits on the button's
// object beside the button itself, whose click does the zooming.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_event.h"

namespace tintora {

class CameraZoomButton : public platform::Component,
                         public platform::IPointerDownHandler,
                         public platform::IPointerUpHandler {
 public:
  // The primary button going down on the button, and coming up after that.
  platform::UiEvent<> onPress;
  platform::UiEvent<> onRelease;

  void OnPointerDown(platform::PointerEventData& data) override;
  void OnPointerUp(platform::PointerEventData& data) override;
};

}  // namespace tintora
