/*
 * Supplies an element's rectangle, its final colour and its default hit test.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

RectTransform& Graphic::rectTransform() {
  if (RectTransform* rt = object().GetComponent<RectTransform>()) return *rt;
  return object().AddComponent<RectTransform>();
}

// Even this const overload may add a missing RectTransform to the object.
const RectTransform& Graphic::rectTransform() const { return const_cast<Graphic*>(this)->rectTransform(); }

Color Graphic::drawColor() const {
  // Fade touches alpha alone: alpha 1, tint alpha 0.5 and fade 0.5 give 0.25.
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * fadeAlpha_};
}

bool Graphic::Raycast(Vec2 targetPoint) const { return rectTransform().ContainsWorldPoint(targetPoint); }

}  // namespace platform
