// The app's push button. It acts when the pointer goes down on it, not on a
// full click: at once it shows the tap effect under the finger, plays the
// click (or close) sound and fires its press animation, and its click
// action runs 0.1 s later, whether or not the pointer is still on it. Each
// press schedules its own click action.
//
// The press animation fires "Pressed" and, on a selectable button,
// "Selected". A tool button of the paint screen first returns the four tool
// buttons to "Normal" (PaintControls::DisableAllAnimation), so that among
// them only the pressed one is left shown as selected; any other button
// leaves the tools' look as it is. The Animator with those parameters (and
// the bool "Idle") sits on the same object; a graphic there or on a child
// catches the pointer.
#pragma once

#include <utility>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/ui_event.h"

namespace platform {
class Animator;
}

namespace tintora {

class AnimatedButton : public platform::Component, public platform::IPointerDownHandler {
 public:
  // The click action: a list of parameterless listeners, those bound in
  // the scene file first, then those code added, each run in that order.
  using ButtonClickedEvent = platform::UiEvent<>;

  // Seconds from the press to the click action.
  static constexpr float kClickDelay = 0.1f;

  // A pointer going down is acted on only while true.
  bool interactable = true;
  // The press animation also fires "Selected".
  bool selectable = true;
  // Set the animation bool "Idle" when the button starts or is enabled.
  bool Idle = false;
  // Play Sound::Close instead of Sound::Click.
  bool isCloseButton = false;
  // Play no sound; wins over isCloseButton.
  bool DisableSound = false;
  ButtonClickedEvent m_OnClick;
  // The animation controller on the same object, found when the button starts.
  platform::Handle<platform::Animator> m_animator;

  // The click action list, to read, add to or replace.
  ButtonClickedEvent& onClick() { return m_OnClick; }
  void SetOnClick(ButtonClickedEvent event) { m_OnClick = std::move(event); }

  // The primary button going down: Press() while interactable.
  void OnPointerDown(platform::PointerEventData& data) override;
  // The full press: tap effect, sound, animation, click action 0.1 s later.
  // Nothing while the button is not live.
  void Press();
  // The press animation alone (also used to show the current tool as selected).
  void CallAnimation();
  // Makes the button usable or not, and shows which: the images of the
  // button that have a material get "_EffectAmount" 0 (normal) or 1 (greyed).
  void SetUsable(bool usable);

 protected:
  void Enabled() override;
  void Started() override;
  void Disabled() override;

 private:
  void InvokeOnClickAction();
};

}  // namespace tintora
