// An on/off switch. A tap flips it; onValueChanged fires only when the value
// really changes, whether from a tap or from code (SetIsOn). In a group,
// switching one on switches the others off (each of them reports its own
// change), and the group may refuse to switch its last one off. The check
// mark graphic is shown while the toggle is on.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;
  Handle<Graphic> graphic;  // the check mark

  bool isOn() const { return isOn_; }
  // Sets the value and reports a change to the listeners.
  void SetIsOn(bool on) { Set(on, true); }
  // Sets the value without telling the listeners.
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* group() const;
  // Joins a group (nullptr: leaves it). A toggle that is on when it joins
  // switches the group's other toggles off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;

 protected:
  void Enabled() override;
  void Disabled() override;
  void LateUpdate() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

}  // namespace platform
