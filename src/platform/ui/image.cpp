/*
 * Places a sprite inside its element and hands the painter one quad for it. Paint takes the local
 * rectangle from DrawRect, cuts it and the uv rectangle by the same fill fractions, then carries
 * the corners through the world matrix into target pixels. SetNativeSize works the other way and
 * changes the layout rectangle to suit the sprite.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_painter.h"

namespace platform {
namespace {

Vec2 ToTarget(const Mat4& m, Vec2 p) {
  const Vec3 v = m.TransformPoint({p.x, p.y, 0});
  return {v.x, v.y};
}

}  // namespace

Rect Image::DrawRect() const {
  const Rect r = rectTransform().rect();
  const Vec2 s = sprite.size();
  // A sprite without a size gets the full rectangle, and the early return also keeps zero out of
  // the divisions below.
  if (!preserveAspect || s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteAspect = s.x / s.y, rectAspect = r.width / r.height;
  Rect out = r;
  // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1, so the height drops to 50 and
  // y rises by 25.
  if (spriteAspect > rectAspect) {
    out.height = r.width / spriteAspect;
    out.y = r.y + (r.height - out.height) / 2;
  } else {
    out.width = r.height * spriteAspect;
    out.x = r.x + (r.width - out.width) / 2;
  }
  return out;
}

void Image::SetNativeSize() {
  const Vec2 s = sprite.size();
  if (s.x <= 0 || s.y <= 0) return;
  RectTransform& rt = rectTransform();
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.x);
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.y);
}

void Image::Enabled() {
  if (const auto* texture = dynamic_cast<const Texture*>(sprite.texture); texture && !texture->uploaded())
    texture->Prefetch();
}

void Image::Paint(UiPainter& painter) {
  const Rect r = DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  const Mat4 m = rectTransform().WorldMatrix();
  const Color c = drawColor();
  const Rect uv = sprite.uvRect();
  Material* material = materialForRendering();
  // A filled image shows the part from its fill origin to fillAmount.
  const float amount = type == Type::Simple ? 1 : fillAmount_;
  if (amount <= 0) return;
  const bool h = fillMethod == FillMethod::Horizontal;
  // The visible span runs from a to b as fractions: amount 0.25 with origin 1 gives 0.75 to 1, so
  // a bar 200 wide draws its last 50 units.
  const float a = fillOrigin == 1 ? 1 - amount : 0, b = fillOrigin == 1 ? 1 : amount;
  const Rect part = h ? Rect{r.x + r.width * a, r.y, r.width * (b - a), r.height}
                      : Rect{r.x, r.y + r.height * a, r.width, r.height * (b - a)};
  const Rect partUv = h ? Rect{uv.x + uv.width * a, uv.y, uv.width * (b - a), uv.height}
                        : Rect{uv.x, uv.y + uv.height * a, uv.width, uv.height * (b - a)};
  painter.Quad({ToTarget(m, {part.x, part.y}), ToTarget(m, {part.x, part.yMax()}),
                ToTarget(m, {part.xMax(), part.yMax()}), ToTarget(m, {part.xMax(), part.y})},
               partUv, c, sprite.texture, material, true);
}

}  // namespace platform
