// Tweens of a layout rectangle's anchored position, bound to the rectangle
// (they die with it). The untouched axis keeps whatever value it has.
//
//   TweenAnchorPosX(content, -540.f, 0.4f).SetEase(Ease::OutBack);
#pragma once

#include "platform/core/math.h"
#include "platform/tween/tween.h"

namespace platform {

class RectTransform;

Tween TweenAnchorPosX(RectTransform& rect, float to, float duration);
Tween TweenAnchorPosY(RectTransform& rect, float to, float duration);
Tween TweenAnchorPos(RectTransform& rect, Vec2 to, float duration);

}  // namespace platform
