// An on/off switch of the settings panel as the sound manager uses it: read
// its state, and set it, which tells the switch's value-changed handlers when
// the state changes (as a tap does). Bind wraps any switch component that has
// isOn() and SetIsOn(bool), such as platform::Toggle, through a weak handle,
// so a switch destroyed with its panel reads as off and ignores sets.
//
//   manager.SoundButton = SwitchRef::Bind(soundToggle);
//   soundToggle.onValueChanged.AddListener([&](bool on) { manager.SoundOn(on); });
#pragma once

#include <functional>

#include "platform/core/object.h"

namespace tintora {

struct SwitchRef {
  std::function<bool()> isOn;
  std::function<void(bool)> setIsOn;

  // True when both calls are set.
  explicit operator bool() const { return isOn && setIsOn; }

  template <class T>
  static SwitchRef Bind(T& toggle) {
    platform::Handle<T> h(toggle);
    return SwitchRef{[h] { return h ? h->isOn() : false; },
                     [h](bool on) {
                       if (h) h->SetIsOn(on);
                     }};
  }
};

}  // namespace tintora
