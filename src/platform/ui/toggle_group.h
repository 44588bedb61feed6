// Makes its toggles exclude each other: at most one is on. Unless
// allowSwitchOff is set, one always stays on once any is, and a group that
// starts with none on switches its first toggle on.
#pragma once

#include <vector>

#include "platform/core/component.h"

namespace platform {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  // The toggles of the group that are on.
  std::vector<Toggle*> ActiveToggles() const;
  // Switches every toggle off, even when the group does not allow it.
  void SetAllTogglesOff(bool notify = true);
  // Keeps the rule: with switching off refused and none on, the first one
  // goes on; with several on, only the first of them stays on.
  void EnsureValidState();
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 protected:
  void Started() override { EnsureValidState(); }
  void Enabled() override;

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  // `on` was switched on: every other toggle goes off.
  void NotifyToggleOn(Toggle& on, bool notify);

  std::vector<Toggle*> toggles_;
  bool started_ = false;
};

}  // namespace platform
