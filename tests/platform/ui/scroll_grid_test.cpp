// Scroll view physics (clamping, rubber band, elastic return, inertia,
// normalised position, drag notifications) and grid cell positions.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "ui_fixture.h"

namespace {

using platform::GridLayoutGroup;
using platform::RectTransform;
using platform::ScrollRect;
using platform::SceneObject;
using platform::Vec2;

// A horizontal scroll view over the whole 400×200 screen whose content is
// 1000 units wide, anchored to the viewport's left edge: x = 0 shows its
// start, x = -600 its end.
class ScrollTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SceneObject& view = AddImage(root(), "View", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    SceneObject& c = platform::AddRectChild(view, "Content", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .size = {1000, 0}});
    content = c.GetComponent<RectTransform>();
    scroll = &view.AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    scroll->onBeginDrag.AddListener([this] { notes += "begin "; });
    scroll->onEndDrag.AddListener([this] { notes += "end "; });
  }
  float x() const { return content->anchoredPosition.x; }
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  std::string notes;
};

TEST_F(ScrollTest, DragMovesTheContentAndReportsBeginAndEnd) {
  scroll->inertia = false;
  Down({300, 100});
  Move({290, 100});  // the drag begins here, at the threshold
  Move({200, 100});
  EXPECT_FLOAT_EQ(x(), -90);
  EXPECT_TRUE(scroll->isDragging());
  Up({200, 100});
  EXPECT_EQ(notes, "begin end ");
  EXPECT_FALSE(scroll->isDragging());
  Frames(3);
  EXPECT_FLOAT_EQ(x(), -90);  // no inertia: it stays
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 90.f / 600, 1e-5);
}

TEST_F(ScrollTest, ClampedContentNeverLeavesTheViewport) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Down({100, 100});
  Move({150, 100});
  Move({300, 100});  // past the start
  EXPECT_FLOAT_EQ(x(), 0);
  Up({300, 100});
  scroll->SetVelocity({-100000, 0});
  Frames(5);
  EXPECT_FLOAT_EQ(x(), -600);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
}

TEST_F(ScrollTest, ElasticEdgeStretchesLessThanTheDragAndSpringsBack) {
  scroll->inertia = false;
  Down({100, 100});
  Move({150, 100});  // the drag begins here
  Move({300, 100});  // 150 past the start
  const float stretched = x();
  EXPECT_GT(stretched, 0);
  EXPECT_LT(stretched, 150);
  EXPECT_NEAR(stretched, platform::RubberDelta(150, 400), 1e-3);
  Up({300, 100});
  float last = x();
  for (int i = 0; i < 10; ++i) {
    Frames(1);
    EXPECT_LE(x(), last);  // moving back, never overshooting
    EXPECT_GE(x(), 0);
    last = x();
  }
  EXPECT_NEAR(x(), 0, 0.5);
}

TEST_F(ScrollTest, InertiaGlidesAndSlowsDownAndStopMovementStops) {
  scroll->SetVelocity({-1000, 0});
  Frames(1);
  const float first = x();
  EXPECT_LT(first, 0);
  Frames(1);
  const float second = x() - first;
  EXPECT_LT(second, 0);
  EXPECT_GT(second, first);  // the second step is shorter
  scroll->StopMovement();
  const float here = x();
  Frames(3);
  EXPECT_FLOAT_EQ(x(), here);

  scroll->inertia = false;
  scroll->SetVelocity({-1000, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(x(), here);
}

TEST_F(ScrollTest, NormalizedPositionPlacesTheContent) {
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(x(), -300);
  scroll->SetNormalizedPosition({1, 0});
  EXPECT_FLOAT_EQ(x(), -600);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 1);
}

TEST_F(ScrollTest, DisabledAxisDoesNotMove) {
  Down({200, 100});
  Move({200, 150});
  Move({200, 190});
  Up({200, 190});
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
}

// [SECTION] grid layout

struct GridCase {
  const char* name;
  GridLayoutGroup::Corner corner;
  GridLayoutGroup::Axis axis;
  GridLayoutGroup::Constraint constraint;
  int count;
  GridLayoutGroup::Alignment alignment;
  int children;
  // Lower-left corner of each child relative to the grid's top-left corner
  // (y downward is negative), in child order.
  std::vector<Vec2> corners;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class GridTable : public ui_test::UiTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridTable, CellPositions) {
  const GridCase& c = GetParam();
  // A 250×250 grid at the screen's top-left: cells 50×40, spacing 10×5, insets l10 r0 t20 b0.
  SceneObject& g = platform::AddRectChild(root(), "Grid", {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {250, 250}});
  auto& grid = g.AddComponent<GridLayoutGroup>();
  grid.cellSize = {50, 40};
  grid.spacing = {10, 5};
  grid.padding = {.left = 10, .top = 20};
  grid.startCorner = c.corner;
  grid.startAxis = c.axis;
  grid.constraint = c.constraint;
  grid.constraintCount = c.count;
  grid.childAlignment = c.alignment;
  for (int i = 0; i < c.children; ++i) platform::AddRectChild(g, "Cell" + std::to_string(i));
  grid.SetLayout();
  ASSERT_EQ(static_cast<int>(c.corners.size()), c.children);
  for (int i = 0; i < c.children; ++i) {
    const auto r = g.child(i)->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, c.corners[i].x, 1e-3) << "child " << i;
    EXPECT_NEAR(r.y - 200, c.corners[i].y, 1e-3) << "child " << i;
    EXPECT_NEAR(r.width, 50, 1e-3);
    EXPECT_NEAR(r.height, 40, 1e-3);
  }
}

using C = GridLayoutGroup::Corner;
using A = GridLayoutGroup::Axis;
using K = GridLayoutGroup::Constraint;
using Al = GridLayoutGroup::Alignment;

INSTANTIATE_TEST_SUITE_P(
    Cases, GridTable,
    ::testing::Values(
        // Rows of 2 from the top-left: x 10, 70; y top 20, 65.
        GridCase{"TwoColumns", C::UpperLeft, A::Horizontal, K::FixedColumnCount, 2, Al::UpperLeft, 3,
                 {{10, -60}, {70, -60}, {10, -105}}},
        GridCase{"ColumnsFirst", C::UpperLeft, A::Vertical, K::FixedRowCount, 2, Al::UpperLeft, 3,
                 {{10, -60}, {10, -105}, {70, -60}}},
        GridCase{"FromUpperRight", C::UpperRight, A::Horizontal, K::FixedColumnCount, 2, Al::UpperLeft, 3,
                 {{70, -60}, {10, -60}, {70, -105}}},
        GridCase{"FromLowerLeft", C::LowerLeft, A::Horizontal, K::FixedColumnCount, 2, Al::UpperLeft, 3,
                 {{10, -105}, {70, -105}, {10, -60}}},
        // A single row, as the palette strips use.
        GridCase{"OneRow", C::UpperLeft, A::Horizontal, K::FixedRowCount, 1, Al::UpperLeft, 3,
                 {{10, -60}, {70, -60}, {130, -60}}},
        // Flexible: as many columns as fit in 250 - 10 = 240: four (4*50 + 3*10 = 230).
        GridCase{"FlexibleFillsTheWidth", C::UpperLeft, A::Horizontal, K::Flexible, 0, Al::UpperLeft, 5,
                 {{10, -60}, {70, -60}, {130, -60}, {190, -60}, {10, -105}}},
        // Centred: one row of 2 (110 wide) in 240 free: starts at 10 + 65; rows 40 high in 230 free: 20 + 95.
        GridCase{"MiddleCenter", C::UpperLeft, A::Horizontal, K::FixedColumnCount, 2, Al::MiddleCenter, 2,
                 {{75, -155}, {135, -155}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollTest, GridPreferredHeightCountsRows) {
  // 10 cells in 3 columns, 300 high, spacing 20, insets 10 and 10: 4 rows of 320, plus 20, less 20.
  auto& grid = content->object().AddComponent<GridLayoutGroup>();
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 3;
  grid.cellSize = {200, 300};
  grid.spacing = {20, 20};
  grid.padding = {.top = 10, .bottom = 10};
  EXPECT_FLOAT_EQ(grid.PreferredSize().y, 10 + 10 - 20);  // no cells
  for (int i = 0; i < 10; ++i) platform::AddRectChild(content->object(), "Item" + std::to_string(i));
  EXPECT_FLOAT_EQ(grid.PreferredSize().y, 1280);
  grid.FitToContent(false, true);
  EXPECT_FLOAT_EQ(content->rect().height, 1280);
  // Hidden children take no cell.
  content->object().child(9)->SetActive(false);
  EXPECT_FLOAT_EQ(grid.PreferredSize().y, 960);
}

}  // namespace
