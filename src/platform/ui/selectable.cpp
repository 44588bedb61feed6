/*
 * Reduces the control's flags to one state and sends that state's colour to the target graphic.
 * Pointer and selection callbacks only change flags; ApplyTransition reads them through
 * currentState, at once on a press or release and again in the late update. That second pass is
 * how a change of interactable or of the selection reaches the graphic.
 */
#include "platform/ui/selectable.h"

#include "platform/core/scene_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace platform {

Selectable::State Selectable::currentState() const {
  // The order of the tests is the priority: a selected control that is held down shows as pressed.
  if (!interactable) return State::Disabled;
  if (pointerDown_) return State::Pressed;
  if (selected_) return State::Selected;
  return State::Normal;
}

void Selectable::Created() {
  if (!targetGraphic) targetGraphic = object().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&object());
  pointerDown_ = true;
  ApplyTransition();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  // Not conditional on IsInteractable, so a control made non-interactable while held still drops
  // its pressed flag.
  pointerDown_ = false;
  ApplyTransition();
}

void Selectable::Disabled() {
  pointerDown_ = false;
  selected_ = false;
  if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->SetTransitionTint(Color::White());
}

void Selectable::ApplyTransition() {
  Graphic* g = targetGraphic.Get();
  if (!g || transition != Transition::ColorTint) return;
  switch (currentState()) {
    case State::Normal: g->SetTransitionTint(colors.normalColor); break;
    case State::Pressed: g->SetTransitionTint(colors.pressedColor); break;
    case State::Selected: g->SetTransitionTint(colors.selectedColor); break;
    case State::Disabled: g->SetTransitionTint(colors.disabledColor); break;
  }
}

}  // namespace platform
