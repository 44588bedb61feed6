/*
 * Keeps a value inside a range and converts between it, pointer positions and anchors. Input runs
 * from UpdateDrag through SetNormalizedValue to Set, which clamps, rounds, tests for a change,
 * redraws and then notifies. Output runs from normalizedValue to the anchors of the fill and the
 * handle. Both directions flip the fraction when the slider is reversed, so the handle follows the
 * pointer.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

float Slider::ClampValue(float v) const {
  // Sorted, so a range given from high to low, such as 10 to 0, still has a valid lower and upper
  // bound.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = Clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  return v;
}

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  Set(value_, true);
  // Set returns early if the value is unchanged, but its fraction may still have moved: 5 is 0.5
  // of 0..10 and 0.25 of 0..20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  whole_ = whole;
  Set(value_, true);
}

void Slider::Set(float v, bool notify) {
  v = ClampValue(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero below.
  if (max_ == min_) return 0;
  return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(min_, max_, Clamp01(t))); }

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (reversed()) t = 1 - t;
  const int axis = vertical() ? 1 : 0;
  auto at = [axis](Vec2& v) -> float& { return axis ? v.y : v.x; };
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 mn = fill->anchorMin, mx = fill->anchorMax;
    if (reversed()) {
      at(mn) = t;
      at(mx) = 1;
    } else {
      at(mn) = 0;
      at(mx) = t;
    }
    fill->anchorMin = mn;
    fill->anchorMax = mx;
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 mn = handle->anchorMin, mx = handle->anchorMax;
    at(mn) = at(mx) = t;
    handle->anchorMin = mn;
    handle->anchorMax = mx;
  }
}

RectTransform* Slider::ClickRect() const {
  const RectTransform* child = handleRect.Get();
  if (!child) child = fillRect.Get();
  if (!child) return object().GetComponent<RectTransform>();
  // Anchors are fractions of the parent's rectangle, so the pointer must be measured in that same
  // rectangle.
  RectTransform* parent = child->parentRect();
  return parent ? parent : object().GetComponent<RectTransform>();
}

void Slider::OnPointerDown(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  Selectable::OnPointerDown(data);
  // Cleared first, so that a press beside the handle brings the value right to the pointer.
  offset_ = {};
  RectTransform* handle = handleRect.Get();
  if (handle && handle->ContainsWorldPoint(data.position)) {
    // Keep the distance from the handle's centre while dragging.
    if (RectTransform* area = ClickRect()) {
      const Vec2 local = area->WorldToLocal(data.position);
      // The handle's centre goes out to world space and back into the area's, where it can be
      // subtracted from the pointer's local position.
      const Vec3 c = area->WorldMatrix().Inverse().TransformPoint(handle->WorldMatrix().TransformPoint(
          {handle->rect().center().x, handle->rect().center().y, 0}));
      offset_ = local - Vec2{c.x, c.y};
    }
  } else {
    UpdateDrag(data);
  }
}

void Slider::OnDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(data);
}

void Slider::UpdateDrag(const PointerEventData& data) {
  RectTransform* area = ClickRect();
  if (!area) return;
  const Rect r = area->rect();
  const Vec2 local = area->WorldToLocal(data.position) - offset_;
  const float size = vertical() ? r.height : r.width;
  if (size <= 0) return;
  // With r.x = -100 and a width of 200, a local x of 50 gives 150 / 200 = 0.75, or 0.25 after the
  // flip for a reversed slider.
  float t = vertical() ? (local.y - r.y) / size : (local.x - r.x) / size;
  if (reversed()) t = 1 - t;
  SetNormalizedValue(t);
}

}  // namespace platform
