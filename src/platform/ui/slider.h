// A slider: a value between minValue and maxValue (whole numbers when
// asked), set by pressing or dragging along its handle area while it
// accepts input, or from code. onValueChanged fires only when the value
// really changes. The fill rectangle stretches from the start to the value
// and the handle sits at the value; both are re-anchored after each change
// and after the late update of every frame.
#pragma once

#include "platform/core/object.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  UiEvent<float> onValueChanged;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Changing the range or rounding keeps the value inside it (and reports
  // the change, if the value moves).
  void SetRange(float min, float max);
  void SetWholeNumbers(bool whole);

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as a fraction of the range, 0..1.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

 protected:
  void LateUpdate() override;
  void Enabled() override { UpdateVisuals(); }

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& data);
  RectTransform* ClickRect() const;
  bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float min_ = 0, max_ = 1;
  bool whole_ = false;
  float value_ = 0;
  Vec2 offset_;  // where on the handle the press landed, so it does not jump
};

}  // namespace platform
