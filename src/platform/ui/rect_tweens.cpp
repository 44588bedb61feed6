/*
 * Builds each tween from a getter and a setter that reach the rectangle through a handle captured
 * by value. The X and Y setters write a single component, so one tween of each kind can run on the
 * same rectangle together.
 */
#include "platform/ui/rect_tweens.h"

#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"

namespace platform {

Tween TweenAnchorPosX(RectTransform& rect, float to, float duration) {
  Handle<RectTransform> h(rect);
  return TweenFloat(
      h, [h] { return h->anchoredPosition.x; }, [h](float v) { h->anchoredPosition.x = v; }, to, duration);
}

Tween TweenAnchorPosY(RectTransform& rect, float to, float duration) {
  Handle<RectTransform> h(rect);
  return TweenFloat(
      h, [h] { return h->anchoredPosition.y; }, [h](float v) { h->anchoredPosition.y = v; }, to, duration);
}

Tween TweenAnchorPos(RectTransform& rect, Vec2 to, float duration) {
  Handle<RectTransform> h(rect);
  return TweenVec2(
      h, [h] { return h->anchoredPosition; }, [h](Vec2 v) { h->anchoredPosition = v; }, to, duration);
}

}  // namespace platform
