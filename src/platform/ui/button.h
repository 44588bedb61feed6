// A push button: raises onClick when the primary button is pressed and
// released on it while it accepts input.
#pragma once

#include "platform/ui/event_handlers.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  // Raises onClick as a click would (nothing while it does not accept input).
  void Press();
};

}  // namespace platform
