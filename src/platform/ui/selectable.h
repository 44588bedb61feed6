// The base of the controls (button, toggle, slider): whether it accepts
// input, the graphic that shows its state, and the colour tint of each
// state (normal, pressed, selected, disabled) applied to that graphic after
// the late update of every frame. Pressing a selectable selects it in the
// event system.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/math.h"
#include "platform/ui/event_handlers.h"

namespace platform {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic tinted by the state; the object's own graphic unless set
  // before the selectable is first shown.
  Handle<Graphic> targetGraphic;

  // Accepts input: interactable, and live.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  State currentState() const;
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect() override { selected_ = true; }
  void OnDeselect() override { selected_ = false; }

 protected:
  void Created() override;
  void LateUpdate() override { ApplyTransition(); }
  void Disabled() override;
  void ApplyTransition();

 private:
  bool pointerDown_ = false;
  bool selected_ = false;
};

}  // namespace platform
