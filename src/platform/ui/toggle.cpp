/*
 * Holds an on/off value that a group may overrule. Taps and both setters end in Set, which stores
 * the value, consults the group if both are active, updates the check mark and then reports.
 * Enabling registers the toggle with its group and disabling removes it.
 */
#include "platform/ui/toggle.h"

#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace platform {

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->Register(*this);
    if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(*this, true);
  }
}

void Toggle::Enabled() {
  if (ToggleGroup* g = group_.Get()) g->Register(*this);
  ShowGraphic();
}

void Toggle::Disabled() {
  Selectable::Disabled();
  if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetFadeAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  const bool before = isOn_;
  // Stored before the group is asked, because AnyTogglesOn reads this toggle too: switching off
  // the last one finds none on and is reversed below.
  isOn_ = on;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  ShowGraphic();
  // A refused switch-off ends at its starting value, so listeners hear nothing.
  if (before != isOn_ && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace platform
