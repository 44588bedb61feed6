/*
 * Draws a texture as one quad over the element's whole layout rectangle. The corners go through
 * the world matrix one by one, so rotation and scale carry over, and an empty rectangle draws
 * nothing.
 */
#include "platform/ui/raw_image.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_painter.h"

namespace platform {

void RawImage::Paint(UiPainter& painter) {
  const RectTransform& rt = rectTransform();
  const Rect r = rt.rect();
  if (r.width <= 0 || r.height <= 0) return;
  const Mat4 m = rt.WorldMatrix();
  auto at = [&](float x, float y) {
    const Vec3 v = m.TransformPoint({x, y, 0});
    return Vec2{v.x, v.y};
  };
  painter.Quad({at(r.x, r.y), at(r.x, r.yMax()), at(r.xMax(), r.yMax()), at(r.xMax(), r.y)}, uvRect, drawColor(), texture,
               materialForRendering());
}

}  // namespace platform
