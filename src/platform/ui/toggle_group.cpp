/*
 * Enforces exclusion over a list of plain pointers that the toggles join and leave through
 * Register and Unregister. A toggle that goes on calls NotifyToggleOn, which switches the others
 * off through their own setters. List order matters, as EnsureValidState favours the earliest
 * entry.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/ui/toggle.h"

namespace platform {

void ToggleGroup::Enabled() {
  // The first enabling leaves the check to Started; later ones repeat it here.
  if (started_) EnsureValidState();
  started_ = true;
}

void ToggleGroup::Register(Toggle& t) {
  if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) { std::erase(toggles_, &t); }

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool notify) {
  const std::vector<Toggle*> list = toggles_;  // listeners may join or leave
  // The toggle passed in already reads as on, so Toggle::Set does not refuse to switch the others
  // off.
  for (Toggle* t : list)
    if (t != &on) {
      if (notify)
        t->SetIsOn(false);
      else
        t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool keep = allowSwitchOff;
  // Without this, Toggle::Set would turn the last toggle back on.
  allowSwitchOff = true;
  const std::vector<Toggle*> list = toggles_;
  for (Toggle* t : list) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) toggles_.front()->SetIsOn(true);
  const auto on = ActiveToggles();
  if (on.size() > 1) {
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
  }
}

}  // namespace platform
