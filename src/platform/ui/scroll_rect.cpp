/*
 * Scrolls by rewriting the content's anchored position, from drags, the wheel and a physics step
 * each late update. The edge logic compares the content's bounds with the viewport's in viewport
 * space; CalculateOffset turns a gap at an edge into the correction that drags, wheel and physics
 * share. While a drag lasts, Step only measures velocity, and after release it spends that
 * velocity on gliding or springing back. The normalised position is derived from the same bounds,
 * and Step reports its changes.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {
float& At(Vec2& v, int axis) { return axis ? v.y : v.x; }
float At(const Vec2& v, int axis) { return axis ? v.y : v.x; }
}  // namespace

// The result keeps the sign of `over` and approaches viewSize without reaching it. For 100 over a
// view of 500, the ratio is 0.11 and the result (1 - 1 / 1.11) * 500, about 49.5.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// The caller must keep `velocity` between calls, since it is both read and updated. The floor on
// smoothTime prevents a division by zero, and `e` is a polynomial approximation of exp(-x).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // Never overshoot the target.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return object().GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* v = viewRect();
  if (!v) return {};
  const Rect r = v->rect();
  return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* c = content.Get();
  const RectTransform* v = viewRect();
  if (!c || !v) return {};
  const Mat4 toView = v->WorldMatrix().Inverse() * c->WorldMatrix();
  const Rect r = c->rect();
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (Vec3 p : {Vec3{r.x, r.y, 0}, Vec3{r.x, r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0}, Vec3{r.xMax(), r.y, 0}}) {
    const Vec3 q = toView.TransformPoint(p);
    b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
    b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
  }
  const Bounds view = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = At(view.size(), axis) - At(b.size(), axis);
    if (excess > 0) {
      // Content smaller than the view is padded so that its resting place shows no gap. In a view
      // from 0 to 300, content from 200 to 300 with pivot 1 has excess 200 and shift 100: the
      // centre moves from 250 to 150 and the bounds match the view.
      const float shift = excess * (At(c->pivot, axis) - 0.5f);
      const float center = (At(b.min, axis) + At(b.max, axis)) / 2 - shift;
      const float half = At(view.size(), axis) / 2;
      At(b.min, axis) = center - half;
      At(b.max, axis) = center + half;
    }
  }
  return b;
}

// Delta is in anchored-position units but is added to bounds in viewport space, so the two need
// the same scale and direction. A disabled axis reports no offset.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds view = ViewBounds();
  Bounds c = ContentBounds();
  c.min = c.min + delta;
  c.max = c.max + delta;
  if (horizontal) {
    if (c.min.x > view.min.x)
      offset.x = view.min.x - c.min.x;
    else if (c.max.x < view.max.x)
      offset.x = view.max.x - c.max.x;
  }
  if (vertical) {
    if (c.max.y < view.max.y)
      offset.y = view.max.y - c.max.y;
    else if (c.min.y > view.min.y)
      offset.y = view.min.y - c.min.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  c->anchoredPosition = position;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  // Pressing on a gliding view stops it, even if no drag follows.
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
  RectTransform* v = viewRect();
  RectTransform* c = content.Get();
  if (!v || !c) return;
  pointerStartLocal_ = v->WorldToLocal(data.position);
  contentStartPosition_ = c->anchoredPosition;
  dragging_ = true;
  onBeginDrag.Invoke();
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || data.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
  RectTransform* v = viewRect();
  RectTransform* c = content.Get();
  if (!v || !c) return;
  const Vec2 delta = v->WorldToLocal(data.position) - pointerStartLocal_;
  // Measured from the start of the drag, not the last event, so the edge resistance below does not
  // build up from event to event.
  Vec2 position = contentStartPosition_ + delta;
  const Vec2 offset = CalculateOffset(position - c->anchoredPosition);
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    const Bounds view = ViewBounds();
    // The position now sits exactly at the edge, and subtracting the rubber delta lets it out
    // again in part. Pulled 100 past the edge of a 500 view, offset is -100 and the content ends
    // about 49.5 past it.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  if (!dragging_) return;
  dragging_ = false;
  onEndDrag.Invoke();
}

void ScrollRect::OnScroll(PointerEventData& data) {
  RectTransform* c = content.Get();
  if (!c || !isActiveAndEnabled()) return;
  Vec2 delta = data.scrollDelta;
  // The wheel moves a vertical view; a horizontal-only one takes it sideways.
  if (!vertical && horizontal) delta = {-delta.y, 0};
  else delta.y = -delta.y;
  Vec2 position = c->anchoredPosition + delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - c->anchoredPosition);
  SetContentAnchoredPosition(position);
  // Tells the next Step to use a spring three times slower, so that wheel movement past an elastic
  // edge is not pulled back as sharply.
  scrolling_ = true;
}

void ScrollRect::Disabled() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() { Step(Engine::Current().clock().unscaledDeltaTime()); }

void ScrollRect::Step(float dt) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vec2 offset = CalculateOffset({});
  if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
    Vec2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity_, axis);
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float speed = v;
        const float smooth = scrolling_ ? elasticity * 3 : elasticity;
        At(position, axis) =
            SmoothDamp(At(c->anchoredPosition, axis), At(c->anchoredPosition, axis) + At(offset, axis), speed, smooth, dt);
        if (std::fabs(speed) < 1) speed = 0;
        v = speed;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // speed of 1000 is 135 after one second, however many steps that took. Speeds under 1
        // become zero so the glide ends.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - c->anchoredPosition);
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    const Vec2 now = (c->anchoredPosition - prevPosition_) / dt;
    // Blends towards the measured speed instead of taking it whole, so one uneven frame does not
    // decide the glide. A dt of 0.02 gives a weight of 0.2.
    const float k = std::min(1.f, dt * 10);
    velocity_ = {Lerp(velocity_.x, now.x, k), Lerp(velocity_.y, now.y, k)};
  }
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
  // Must follow the velocity measurement above, which needs the position of the previous step.
  prevPosition_ = c->anchoredPosition;
  scrolling_ = false;
  const Vec2 n = normalizedPosition();
  if (n != prevNormalized_) {
    // The initial -1 stands for no earlier reading, so the first step stores the position without
    // raising the event.
    const bool first = prevNormalized_.x < -0.5f;
    prevNormalized_ = n;
    if (!first) onValueChanged.Invoke(n);
  }
}

float ScrollRect::NormalizedPosition(int axis) const {
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  const float hidden = At(c.size(), axis) - At(view.size(), axis);
  // With nothing hidden there is no range to divide by, so the answer is just one end or the
  // other.
  if (hidden <= 0.001f) return At(view.min, axis) > At(c.min, axis) + 0.001f ? 1.f : 0.f;
  return (At(view.min, axis) - At(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Bounds view = ViewBounds();
  const Bounds b = ContentBounds();
  const float hidden = At(b.size(), axis) - At(view.size(), axis);
  // Inverse of NormalizedPosition: with content 1000 and view 400, 600 are hidden, and value 0.25
  // puts the content's lower edge 150 before the view's. The value is not clamped, and the axis
  // moves even if dragging along it is disabled.
  const float wantedMin = At(view.min, axis) - value * hidden;
  Vec2 p = c->anchoredPosition;
  At(p, axis) += wantedMin - At(b.min, axis);
  c->anchoredPosition = p;
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetNormalized(0, v.x);
  SetNormalized(1, v.y);
}

}  // namespace platform
