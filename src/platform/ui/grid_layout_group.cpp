/*
 * Arranges child rectangles in a grid of equal cells and reports the size such a grid would like.
 * SetLayout works out how many cells fit or are prescribed, narrows that to the cells in use,
 * aligns the block inside the padding and places the children one by one. PreferredSize counts
 * columns and rows in its own way, and FitToContent applies the result to the grid's own
 * rectangle. Both paths see the same children in sibling order, through Children.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {
std::vector<RectTransform*> Children(const SceneObject& o) {
  std::vector<RectTransform*> out;
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    SceneObject* c = o.child(i);
    // Children that are being destroyed or switched off take no cell, so the ones after them move
    // up.
    if (!c || c->destroying() || !c->activeSelf()) continue;
    if (RectTransform* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}
// Division rounding up: 7 children in rows of 3 give 9 / 3 = 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

int GridLayoutGroup::LaidOutChildCount() const { return static_cast<int>(Children(object()).size()); }

int GridLayoutGroup::FlexibleColumns(float width) const {
  // Cells that take up no width would fit without limit, and dividing by their size would fail, so
  // INT_MAX stands for unlimited.
  if (cellSize.x + spacing.x <= 0) return INT_MAX;
  // One spacing is added because the last column has no gap after it. Width 310, padding 20, cells
  // of 90 and spacing 10 give 300 / 100 = 3 columns; the 0.001 keeps an exact fit from rounding
  // down to 2.
  return std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

Vec2 GridLayoutGroup::PreferredSize() const {
  const int n = LaidOutChildCount();
  const int count = std::max(1, constraintCount);
  int columns = 0, rows = 0;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = count;
      rows = CeilDiv(n, count);
      break;
    case Constraint::FixedRowCount:
      rows = count;
      columns = CeilDiv(n, count);
      break;
    case Constraint::Flexible: {
      // The preferred width aims at a square grid, 4 columns for 10 children, while the rows below
      // are counted from the columns that fit the current width.
      columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
      const RectTransform* rt = object().GetComponent<RectTransform>();
      const int fit = FlexibleColumns(rt ? rt->rect().width : 0);
      rows = fit == INT_MAX ? (n > 0 ? 1 : 0) : CeilDiv(n, fit);
      break;
    }
  }
  // Each cell is counted with its spacing and the surplus last gap is taken off: 3 columns of 100
  // with spacing 10 and padding 20 give 20 + 330 - 10 = 340.
  return {padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x,
          padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y};
}

void GridLayoutGroup::FitToContent(bool width, bool height) {
  RectTransform* rt = object().GetComponent<RectTransform>();
  if (!rt) return;
  // Measured once, before either axis is changed, so in Flexible mode the height belongs to the
  // width held at the time of the call.
  const Vec2 size = PreferredSize();
  if (width) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
  if (height) rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void GridLayoutGroup::SetLayout() {
  const RectTransform* self = object().GetComponent<RectTransform>();
  if (!self) return;
  const auto children = Children(object());
  const int n = static_cast<int>(children.size());
  if (n == 0) return;
  const Rect r = self->rect();

  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = std::max(1, constraintCount);
    if (n > cellsX) cellsY = CeilDiv(n, cellsX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = std::max(1, constraintCount);
    if (n > cellsY) cellsX = CeilDiv(n, cellsY);
  } else {
    cellsX = FlexibleColumns(r.width);
    cellsY = cellSize.y + spacing.y <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                           (cellSize.y + spacing.y))));
  }

  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMain, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMain = cellsX;
    // Only cells in use count for alignment: 3 children in a grid 4 columns wide take up 3
    // columns, and those 3 are what gets centred.
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, CeilDiv(n, perMain));
  } else {
    perMain = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, CeilDiv(n, perMain));
  }
  const Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
  const int align = static_cast<int>(childAlignment);
  // The remainder picks left, centre or right and the integer quotient top, middle or bottom, as
  // 0, half or all of the spare room. Alignment 4 with 100 spare pixels across and no padding
  // starts at 50.
  const float startX = padding.left + (r.width - required.x - padding.horizontal()) * (align % 3) * 0.5f;
  const float startY = padding.top + (r.height - required.y - padding.vertical()) * (align / 3) * 0.5f;

  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      // With 3 cells per line, child 5 goes to column 2, row 1 here, and to column 1, row 2 when
      // filling vertically.
      x = i % perMain;
      y = i / perMain;
    } else {
      x = i / perMain;
      y = i % perMain;
    }
    // Mirroring within the used columns starts the fill from the other side: of 3 columns, column
    // 2 becomes column 0.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform* c = children[i];
    c->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, startX + (cellSize.x + spacing.x) * x, cellSize.x);
    c->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, startY + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

}  // namespace platform
