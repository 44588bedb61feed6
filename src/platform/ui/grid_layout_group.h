// Lays out the active children of its object in a grid of equal cells:
// cell size, spacing between cells, insets from the edges, the corner the
// first cell sits in, whether cells fill rows or columns first, how the
// block of cells aligns inside the rectangle, and a fixed column count, a
// fixed row count or as many columns as fit. Each child is anchored to the
// parent's top-left corner and given the cell's size. The layout runs in
// the late update of every frame and whenever SetLayout is called.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

class GridLayoutGroup : public Component {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

  RectOffset padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Alignment childAlignment = Alignment::UpperLeft;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // Places every active child now.
  void SetLayout();
  // The size the grid needs for its active children: columns and rows as
  // the constraint gives them (flexible: as many columns as the current
  // width holds), plus the insets, less one spacing.
  Vec2 PreferredSize() const;
  // Sets this object's width and/or height to the preferred size.
  void FitToContent(bool width, bool height);
  // The number of children the layout places.
  int LaidOutChildCount() const;

 protected:
  void LateUpdate() override { SetLayout(); }
  void Enabled() override { SetLayout(); }

 private:
  int FlexibleColumns(float width) const;
};

}  // namespace platform
