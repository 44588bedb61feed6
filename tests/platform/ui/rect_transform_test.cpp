// Layout rectangle arithmetic on a 400×200 screen canvas: anchors, pivots,
// offsets and nesting, as screen rectangles.
#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas_scaler.h"
#include "ui_fixture.h"

namespace {

using platform::Rect;
using platform::RectDesc;
using platform::RectTransform;
using platform::Vec2;

// Allows a thousandth of a pixel on each number, since the rectangles come out of float
// arithmetic. A failure is reported at the line in here, so the test or case name tells which
// layout it was.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.width, want.width, 1e-3);
  EXPECT_NEAR(got.height, want.height, 1e-3);
}

// One row of the table. Rectangles are x, y, width, height with x and y at the lower-left corner
// and y growing upward, so an anchor or pivot of (0, 1) is a top-left corner.
struct LayoutCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  RectDesc parent;  // under the 400×200 canvas
  RectDesc child;   // under the parent
  Rect childScreen;
};
// gtest finds this by argument type and prints the name instead of the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RectLayout : public ui_test::UiTest {};

// Takes WithParamInterface rather than TestWithParam because UiTest already brings in the gtest
// base class, and a second one would be ambiguous.
class LayoutTable : public ui_test::UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTable, ChildScreenRectangle) {
  const LayoutCase& c = GetParam();
  auto& parent = platform::AddRectChild(root(), "Parent", c.parent);
  auto& child = platform::AddRectChild(parent, "Child", c.child);
  ExpectRect(child.GetComponent<RectTransform>()->ScreenRect(), c.childScreen);
}

// The parent is 200×100 centred on the screen (100..300, 50..150) unless a case says otherwise.
constexpr RectDesc kCentred{.size = {200, 100}};

// Per axis, width is the anchor span plus size, the pivot point is the span's start plus span ×
// pivot plus position, and the lower-left corner is that point less pivot × width. In
// StretchRightHalfPivotLeft the anchors span x 200..300, so the width is 100 - 10 = 90, and with
// pivot 0 the left edge is 200 + 10 = 210.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTable,
    ::testing::Values(
        LayoutCase{"CentredPivotCentre", kCentred, {.size = {20, 10}}, {190, 95, 20, 10}},
        LayoutCase{"AnchoredPositionMovesPivot", kCentred, {.position = {30, -20}, .size = {20, 10}}, {220, 75, 20, 10}},
        LayoutCase{"PivotBottomLeft", kCentred, {.pivot = {0, 0}, .size = {20, 10}}, {200, 100, 20, 10}},
        LayoutCase{"PivotTopRight", kCentred, {.pivot = {1, 1}, .size = {20, 10}}, {180, 90, 20, 10}},
        LayoutCase{"AnchorTopLeftCorner", kCentred,
                   {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .position = {5, -5}, .size = {20, 10}},
                   {105, 135, 20, 10}},
        LayoutCase{"StretchFullParent", kCentred, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}},
                   {100, 50, 200, 100}},
        LayoutCase{"StretchWithNegativeSizeDelta", kCentred,
                   {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, -10}}, {110, 55, 180, 90}},
        LayoutCase{"StretchHorizontallyOnly", kCentred,
                   {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .size = {0, 30}}, {100, 85, 200, 30}},
        LayoutCase{"StretchRightHalfPivotLeft", kCentred,
                   {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .pivot = {0, 0.5f}, .position = {10, 0}, .size = {-10, 0}},
                   {210, 50, 90, 100}},
        LayoutCase{"ParentStretchedToScreenChildAtBottom",
                   {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}},
                   {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 40}}, {0, 0, 400, 40}},
        LayoutCase{"ParentOffCentre",
                   {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {10, 20}, .size = {50, 50}},
                   {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {10, 10}}, {50, 60, 10, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectLayout, NestedThreeDeepFollowsEveryParent) {
  auto& a = platform::AddRectChild(root(), "A", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -40}});
  auto& b = platform::AddRectChild(a, "B", {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  auto& c = platform::AddRectChild(b, "C", {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .size = {-10, 0}});
  // A: 20..380 × 20..180; B: right half 200..380; C: bottom half with 5 off each side.
  ExpectRect(c.GetComponent<RectTransform>()->ScreenRect(), {205, 20, 170, 80});
  // Moving the top parent moves everything below it.
  a.GetComponent<RectTransform>()->anchoredPosition = {10, -5};
  // The position was written straight to the field with no layout call after it, so ScreenRect has
  // to work from the current values of each ancestor. No level is scaled, so C shifts by exactly
  // (10, -5).
  ExpectRect(c.GetComponent<RectTransform>()->ScreenRect(), {215, 15, 170, 80});
}

TEST_F(RectLayout, OffsetsMoveOneCornerAndKeepTheOther) {
  // The pivot is off centre on purpose: changing sizeDelta alone would move both edges of an axis,
  // so the setters must adjust the anchored position along with it.
  auto& o = platform::AddRectChild(root(), "O", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .pivot = {0.25f, 0.75f}, .size = {0, 0}});
  auto* rt = o.GetComponent<RectTransform>();
  rt->SetOffsetMin({10, 20});
  // With the anchors on the screen's corners, the lower-left corner goes to (10, 20) and the
  // upper-right stays at (400, 200), leaving 390×180.
  ExpectRect(rt->ScreenRect(), {10, 20, 390, 180});
  rt->SetOffsetMax({-30, -40});
  ExpectRect(rt->ScreenRect(), {10, 20, 360, 140});
  EXPECT_EQ(rt->offsetMin(), (Vec2{10, 20}));
  EXPECT_EQ(rt->offsetMax(), (Vec2{-30, -40}));
  // The size delta is offsetMax less offsetMin: -30 - 10 = -40 and -40 - 20 = -60.
  EXPECT_EQ(rt->sizeDelta, (Vec2{-40, -60}));
}

TEST_F(RectLayout, ScaleAndRotationTurnAroundThePivot) {
  auto& o = platform::AddRectChild(root(), "O", {.pivot = {0, 0}, .size = {20, 10}});
  o.transform.localScale = {2, 3, 1};
  auto* rt = o.GetComponent<RectTransform>();
  // The pivot is the lower-left corner and sits at the screen's centre, so scaling leaves (200,
  // 100) in place and only the far edges move: 20 × 2 and 10 × 3.
  ExpectRect(rt->ScreenRect(), {200, 100, 40, 30});
  // Back to unit scale, so that the corners below show the turn alone.
  o.transform.localScale = {1, 1, 1};
  o.transform.localEulerAngles = {0, 0, 90};
  const auto corners = rt->GetWorldCorners();
  // Counter-clockwise by 90°: the local top-right corner (20, 10) goes to (-10, 20).
  EXPECT_NEAR(corners[2].x, 190, 1e-3);
  EXPECT_NEAR(corners[2].y, 120, 1e-3);
  // The turned box covers x 190..200 and y 100..120. The second point lies in the box as it was
  // before the turn (200..220 × 100..110), so a hit test that ignored rotation would fail on both.
  EXPECT_TRUE(rt->ContainsWorldPoint({195, 110}));
  EXPECT_FALSE(rt->ContainsWorldPoint({205, 105}));
}

TEST_F(RectLayout, TurnsAndScalesOfEveryParentAddUp) {
  // A panel scaled twice about its centre (200, 100), a box in it turned a
  // quarter counter-clockwise about its own pivot, and a child along the
  // box's right edge: each level's place comes from its parent's.
  auto& panel = platform::AddRectChild(root(), "Panel", {.size = {100, 60}});
  panel.transform.localScale = {2, 2, 1};
  auto& box = platform::AddRectChild(panel, "Box", {.pivot = {0, 0}, .position = {10, 5}, .size = {20, 10}});
  box.transform.localEulerAngles = {0, 0, 90};
  // Both x anchors are 1, which puts the left edge at the box's x = 20; in y it stretches over the
  // box's full height of 10.
  auto& edge = platform::AddRectChild(box, "Edge", {.anchorMin = {1, 0}, .anchorMax = {1, 1}, .pivot = {0, 0.5f}, .size = {4, 0}});
  auto* rt = edge.GetComponent<RectTransform>();
  // In the box: x 20..24, y 0..10. Turned: x -10..0, y 20..24. From the
  // box's pivot (10, 5) in the panel, doubled about the panel's centre.
  ExpectRect(rt->ScreenRect(), {200, 150, 20, 8});
  // The edge's screen rectangle ends at y = 158, so 154 is inside and 160 just above it.
  EXPECT_TRUE(rt->ContainsWorldPoint({210, 154}));
  EXPECT_FALSE(rt->ContainsWorldPoint({210, 160}));
  const platform::Mat4 world = rt->WorldMatrix();
  const platform::Mat4 steps = box.GetComponent<RectTransform>()->WorldMatrix() * rt->LocalMatrix();
  // Compared without a tolerance: the world matrix must be the parent's world matrix times the
  // local one, in that order. Another grouping of the products could round differently and fail
  // here.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(world.m[i], steps.m[i]) << "element " << i;
}

TEST_F(RectLayout, InsetFromParentEdges) {
  auto& o = platform::AddRectChild(root(), "O", {.pivot = {0.5f, 0.5f}});
  auto* rt = o.GetComponent<RectTransform>();
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 30);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 40);
  // Each call settles one axis, position and size together. Left gives x = 10, width 30; the top
  // inset is measured downward, so y = 200 - 20 - 40 = 140.
  ExpectRect(rt->ScreenRect(), {10, 140, 30, 40});
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 50);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0, 10);
  // The opposite edges replace the earlier placement, size included: x = 400 - 5 - 50 = 345, and y
  // = 0 from the bottom.
  ExpectRect(rt->ScreenRect(), {345, 0, 50, 10});
}

// [SECTION] canvas scaling

struct ScaleCase {
  Vec2 reference, screen;
  // 0 follows the width ratio, 1 the height ratio, and values between blend the two.
  float match;
  // Expected screen pixels per canvas unit.
  float factor;
};
// The cases have no names and are only numbered, so this text is what identifies a failing one.
void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.reference.x << "x" << c.reference.y << " on " << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

class ScaleTable : public ::testing::TestWithParam<ScaleCase> {};

// The blend is of the logarithms, so the factor is the width ratio to the power 1 - match times
// the height ratio to the power match. For ratios 2 and 1 at 0.5 that is √2, where a plain average
// would give 1.5; for 0.5 and 2 it is 1, not 1.25.
TEST_P(ScaleTable, LogSpaceBlend) {
  const ScaleCase& c = GetParam();
  EXPECT_NEAR(platform::ScaleWithScreenSize(c.reference, c.screen, platform::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, c.match),
              c.factor, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleTable,
                         ::testing::Values(ScaleCase{{720, 1280}, {720, 1280}, 0.5f, 1},    // the reference itself
                                           ScaleCase{{720, 1280}, {1080, 1920}, 0, 1.5f},   // same shape, larger
                                           ScaleCase{{720, 1280}, {1080, 1280}, 0, 1.5f},   // wider: width only
                                           ScaleCase{{720, 1280}, {1080, 1280}, 1, 1},      // height only
                                           ScaleCase{{720, 1280}, {1440, 1280}, 0.5f, 1.41421356f},  // geometric mean
                                           ScaleCase{{720, 1280}, {360, 2560}, 0.5f, 1},     // halves and doubles cancel
                                           ScaleCase{{720, 1280}, {1080, 1920}, 7, 1.5f}));  // match clamped to 1

TEST_F(RectLayout, ScaledCanvasKeepsTheLayoutInCanvasUnits) {
  platform::Canvas::SetScreenSizeWithoutWindow({1080, 1920});
  auto& c = platform::CreateCanvas(scene(), "Scaled", {.referenceResolution = {720, 1280}, .match = 1});
  EXPECT_NEAR(c.ScaleFactor(), 1.5f, 1e-5);
  // The canvas measures itself in its own units, screen size over factor: 1080 / 1.5 = 720.
  EXPECT_NEAR(c.size().x, 720, 1e-3);
  EXPECT_NEAR(c.size().y, 1280, 1e-3);
  // A 100-unit bar along the bottom is 150 pixels high on this screen.
  auto& bar = platform::AddRectChild(c.object(), "Bar", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 100}});
  ExpectRect(bar.GetComponent<RectTransform>()->ScreenRect(), {0, 0, 1080, 150});
  // Its world position is in screen pixels.
  auto& dot = platform::AddRectChild(c.object(), "Dot", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .position = {-100, -200}, .size = {10, 10}});
  // WorldPosition is the pivot point, here the dot's centre, so its size plays no part. The offset
  // of -100 units from the top-right corner becomes -150 pixels.
  EXPECT_NEAR(dot.GetComponent<RectTransform>()->WorldPosition().x, 1080 - 150, 1e-3);
  EXPECT_NEAR(dot.GetComponent<RectTransform>()->WorldPosition().y, 1920 - 300, 1e-3);
}

}  // namespace
