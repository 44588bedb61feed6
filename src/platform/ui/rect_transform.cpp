/*
 * Turns anchors, pivot, anchored position and size delta into rectangles and matrices. Nothing is
 * cached: each query works from the current fields, so a change shows in the next call. A root
 * canvas supplies its own size and ends the climb through the parents; other elements derive their
 * rectangle from the parent's. World-space queries go through Place, while the setters only
 * rewrite the layout fields.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace platform {
namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

Vec2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vec2 RectTransform::offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vec2{1 - pivot.x, 1 - pivot.y}); }

// Shrinking the size by d and moving the pivot by its share of d leaves the upper-right corner
// still. With pivot 0.5, size 100 and position 0, moving the corner from -50 to -30 gives size 80,
// position 10, and the far corner stays at 50.
void RectTransform::SetOffsetMin(Vec2 value) {
  const Vec2 d = value - offsetMin();
  sizeDelta = sizeDelta - d;
  anchoredPosition = anchoredPosition + Mul(d, Vec2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsetMax(Vec2 value) {
  const Vec2 d = value - offsetMax();
  sizeDelta = sizeDelta + d;
  anchoredPosition = anchoredPosition + Mul(d, pivot);
}

void RectTransform::SetStretch(Vec2 min, Vec2 max) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsetMin(min);
  SetOffsetMax(max);
}

bool RectTransform::RootSize(Vec2& size) const {
  const Canvas* c = object().GetComponent<Canvas>();
  if (!c || !c->isRootCanvas()) return false;
  size = c->size();
  return true;
}

RectTransform* RectTransform::parentRect() const {
  Vec2 unused;
  if (RootSize(unused)) return nullptr;
  SceneObject* p = object().parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

// Climbs to the top without stopping at the first hit, so with nested canvases the outermost one
// wins.
Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (SceneObject* o = &object(); o; o = o->parent())
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

Rect RectTransform::ParentRect() const {
  const RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::SizedRect(Vec2 size) const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

Rect RectTransform::RectIn(const Rect& pr) const {
  return SizedRect(Vec2{pr.width * (anchorMax.x - anchorMin.x), pr.height * (anchorMax.y - anchorMin.y)} + sizeDelta);
}

Rect RectTransform::rect() const {
  Vec2 size;
  if (RootSize(size)) return SizedRect(size);
  return RectIn(ParentRect());
}

// The reference point lies between the anchors at the pivot's fraction. For a parent from -50 to
// 150 with anchors 0 and 1, pivot 0.25 gives -50 + 200 * 0.25 = 0.
Vec2 RectTransform::PivotIn(const Rect& pr) const {
  const Vec2 ref{pr.x + pr.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
                 pr.y + pr.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
  return ref + anchoredPosition;
}

Vec2 RectTransform::LocalPivotPosition() const { return PivotIn(ParentRect()); }

Mat4 RectTransform::LocalMatrixIn(const Rect& parent) const {
  const Transform& t = object().transform;
  const Vec2 p = PivotIn(parent);
  // Scale applies first, then rotation, then the move. Local space has the pivot at its origin, so
  // both turn and stretch the element around the pivot.
  return Mat4::Translate({p.x, p.y, 0}) * Mat4::Rotate(t.localEulerAngles) * Mat4::Scale(t.localScale);
}

Mat4 RectTransform::LocalMatrix() const { return LocalMatrixIn(ParentRect()); }

RectTransform::Placement RectTransform::Place() const {
  Vec2 size;
  if (RootSize(size)) {
    const Canvas* c = object().GetComponent<Canvas>();
    return {SizedRect(size), c->CanvasToTarget()};
  }
  const SceneObject* parent = object().parent();
  if (const RectTransform* p = parent ? parent->GetComponent<RectTransform>() : nullptr) {
    // The parent's rectangle must be known before this one can be sized or placed, so the
    // recursion comes first. A direct parent without a RectTransform ends the chain: the element
    // is then laid out against a zero rectangle.
    const Placement up = p->Place();
    return {RectIn(up.rect), up.world * LocalMatrixIn(up.rect)};
  }
  return {RectIn(Rect{}), LocalMatrixIn(Rect{})};
}

Mat4 RectTransform::WorldMatrix() const { return Place().world; }

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  const Placement pl = Place();
  const Rect& r = pl.rect;
  const Mat4& m = pl.world;
  return {m.TransformPoint({r.x, r.y, 0}), m.TransformPoint({r.x, r.yMax(), 0}),
          m.TransformPoint({r.xMax(), r.yMax(), 0}), m.TransformPoint({r.xMax(), r.y, 0})};
}

Vec3 RectTransform::WorldPosition() const { return WorldMatrix().TransformPoint({}); }

Rect RectTransform::ScreenRect() const {
  const auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec3& v : c) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::WorldToLocal(Vec2 point) const {
  const Vec3 p = WorldMatrix().Inverse().TransformPoint({point.x, point.y, 0});
  return {p.x, p.y};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
  const Placement pl = Place();
  const Vec3 p = pl.world.Inverse().TransformPoint({point.x, point.y, 0});
  const Vec2 l{p.x, p.y};
  const Rect& r = pl.rect;
  // Closed on every side, so that a point on a shared border hits either.
  return l.x >= r.x && l.x <= r.xMax() && l.y >= r.y && l.y <= r.yMax();
}

// The size delta makes up what the anchor span lacks: in a parent 400 wide with anchors 0 and 1,
// size 300 stores -100. The anchored position stays, so the element grows or shrinks around its
// pivot.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Rect pr = ParentRect();
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - pr.width * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - pr.height * (anchorMax.y - anchorMin.y);
}

// Changes one axis only. The pivot position is counted from the chosen edge, negative from the top
// or right: top edge, inset 10, size 40 and pivot 0.5 give -10 - 20 = -30, which puts the
// element's top 10 below the edge.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const bool vertical = edge == Edge::Top || edge == Edge::Bottom;
  const bool far = edge == Edge::Top || edge == Edge::Right;
  const float anchor = far ? 1.f : 0.f;
  float& aMin = vertical ? anchorMin.y : anchorMin.x;
  float& aMax = vertical ? anchorMax.y : anchorMax.x;
  aMin = aMax = anchor;
  (vertical ? sizeDelta.y : sizeDelta.x) = size;
  const float piv = vertical ? pivot.y : pivot.x;
  (vertical ? anchoredPosition.y : anchoredPosition.x) = far ? -inset - size * (1 - piv) : inset + size * piv;
}

}  // namespace platform
