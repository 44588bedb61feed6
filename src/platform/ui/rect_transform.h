// The layout rectangle of a UI element: a component on a scene object under
// a canvas. Its rectangle follows the parent's: the anchors mark fractions
// of the parent rectangle, the size delta adds to the span between them, and
// the anchored position places the pivot relative to the anchor reference
// point. The corner offsets are the same information seen from the corners.
//
// Spaces: an element's local space has its origin at its pivot, in canvas
// units. Its world space is the pixel space of the canvas's target (for the
// screen canvas, screen pixels from the bottom-left). The object's transform
// adds rotation and scale around the pivot; its local position is not used
// under a canvas, the layout rectangle decides where the element sits.
#pragma once

#include <array>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // Lower-left corner relative to the lower-left anchor.
  Vec2 offsetMin() const;
  // Upper-right corner relative to the upper-right anchor.
  Vec2 offsetMax() const;
  // Move one corner, keeping the other one where it is.
  void SetOffsetMin(Vec2 value);
  void SetOffsetMax(Vec2 value);
  // Stretches over the whole parent with the given corner offsets.
  void SetStretch(Vec2 offsetMin = {}, Vec2 offsetMax = {});

  // The rectangle in local space (the pivot at the origin).
  Rect rect() const;
  // The pivot's position in the parent's local space.
  Vec2 LocalPivotPosition() const;
  // Local space to the parent's local space (rotation and scale from the
  // object's transform, around the pivot).
  Mat4 LocalMatrix() const;
  // Local space to the target's pixels.
  Mat4 WorldMatrix() const;
  // The corners in target pixels: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  // The pivot in target pixels (for the screen canvas: screen pixels).
  Vec3 WorldPosition() const;
  // The axis-aligned box around the world corners.
  Rect ScreenRect() const;
  // A target-pixel point in local space, and whether it lies inside rect().
  Vec2 WorldToLocal(Vec2 point) const;
  bool ContainsWorldPoint(Vec2 point) const;

  // Keeps the anchors and sets the size along one axis.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge, `inset` units in from it, `size` units long.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The layout rectangle of the parent object, or nullptr (a root canvas or
  // an element without a UI parent).
  RectTransform* parentRect() const;
  // The root canvas this element is drawn by, or nullptr.
  Canvas* canvas() const;

 private:
  // The rectangle of the parent in its local space, or a zero rectangle.
  Rect ParentRect() const;
  // Set when this object carries a root canvas: its size in canvas units.
  bool RootSize(Vec2& size) const;

  // The rectangle and the local-to-target matrix, found together in one
  // walk from the root down (each level needs its parent's rectangle; asked
  // level by level, every level would walk the rest of the way up again).
  struct Placement {
    Rect rect;
    Mat4 world;
  };
  Placement Place() const;
  // rect(), LocalPivotPosition() and LocalMatrix() for a known parent rectangle.
  Rect RectIn(const Rect& parent) const;
  // The rectangle of this size around the pivot.
  Rect SizedRect(Vec2 size) const;
  Vec2 PivotIn(const Rect& parent) const;
  Mat4 LocalMatrixIn(const Rect& parent) const;
};

}  // namespace platform
