// The pan range at a zoom, and one axis of the pan's late step: smoothing,
// clamping and re-anchoring the drag at a limit.
#include "painting/camera_limits.h"

#include <gtest/gtest.h>

namespace {

using tintora::DragAxis;
using tintora::PanLimits;
using tintora::StepPanAxis;

TEST(PanLimitsTest, RangeGrowsWithTheZoomAndIsWiderByTheAspect) {
  struct Case {
    float initial, target, aspect;
    float xMax, yMax;
  };
  const Case cases[] = {
      {5, 5, 0.5625f, 0, 0},      // starting zoom: pinned at the rest position
      {5, 3, 0.5625f, 1.125f, 2},  // portrait phone
      {5, 2, 1.f, 3, 3},
      {5, 4, 16.f / 9.f, 16.f / 9.f, 1},
      {5, 5.5f, 1.f, 0.5f, 0.5f},  // zoomed out past the start: the range is the distance either way
  };
  for (const Case& c : cases) {
    const tintora::PanRange r = PanLimits(c.initial, c.target, c.aspect);
    SCOPED_TRACE(testing::Message() << c.initial << " -> " << c.target << " at aspect " << c.aspect);
    EXPECT_FLOAT_EQ(r.x.x, -c.xMax);
    EXPECT_FLOAT_EQ(r.x.y, c.xMax);
    EXPECT_FLOAT_EQ(r.y.x, -c.yMax);
    EXPECT_FLOAT_EQ(r.y.y, c.yMax);
  }
}

TEST(PanLimitsTest, SmoothingFactorIsLimitedToTheWholeWay) {
  EXPECT_FLOAT_EQ(tintora::SmoothingFactor(10, 0.02f), 0.2f);
  EXPECT_FLOAT_EQ(tintora::SmoothingFactor(10, 0.5f), 1.f);
  EXPECT_FLOAT_EQ(tintora::SmoothingFactor(10, -1.f), 0.f);
}

TEST(PanAxisTest, CameraMovesOppositeToThePointerFromWhereTheDragBegan) {
  // Drag began with the camera at 0.5 and the pointer at 2 (offset 1.5);
  // the pointer has since moved +0.75.
  DragAxis drag{.first = 2, .current = 2.75f, .offset = 1.5f};
  const auto step = StepPanAxis(0.5f, drag, {-3, 3}, 1);
  EXPECT_FLOAT_EQ(step.mirror, 0.5f - 0.75f);
  EXPECT_FLOAT_EQ(step.position, -0.25f);
  EXPECT_FLOAT_EQ(drag.first, 2) << "inside the range the anchor stays";
  EXPECT_FLOAT_EQ(drag.offset, 1.5f);

  DragAxis half = {.first = 2, .current = 2.75f, .offset = 1.5f};
  EXPECT_FLOAT_EQ(StepPanAxis(0.5f, half, {-3, 3}, 0.5f).position, 0.125f) << "t = 0.5 covers half the way";
}

TEST(PanAxisTest, APushPastTheEdgeIsForgottenSoTheReverseMovesAtOnce) {
  DragAxis drag{.first = 0, .current = 0, .offset = 0};
  drag.current = 5;  // the finger pushes the camera 5 units towards -x; the range ends at -1
  auto step = StepPanAxis(0, drag, {-1, 1}, 1);
  EXPECT_FLOAT_EQ(step.position, -1);
  EXPECT_FLOAT_EQ(drag.first, 5) << "re-anchored where the finger is";
  EXPECT_FLOAT_EQ(drag.offset, 6);

  step = StepPanAxis(step.position, drag, {-1, 1}, 1);
  EXPECT_FLOAT_EQ(step.position, -1) << "a finger held past the edge keeps the camera on it";

  drag.current = 4.5f;  // the finger comes back by 0.5
  step = StepPanAxis(step.position, drag, {-1, 1}, 1);
  EXPECT_FLOAT_EQ(step.position, -0.5f) << "the camera comes off the edge by the full reverse movement";
  EXPECT_FLOAT_EQ(drag.first, 5) << "off the edge the anchor stays";
}

TEST(PanAxisTest, EmptyRangeHoldsTheRestPosition) {
  DragAxis drag{.first = 1, .current = -3, .offset = 0.2f};
  const auto step = StepPanAxis(0.4f, drag, {0, 0}, 0.3f);
  EXPECT_EQ(step.position, 0);
  EXPECT_FLOAT_EQ(drag.first, -3);
  EXPECT_FLOAT_EQ(drag.offset, -3);
}

TEST(PinchTest, SpreadingAHundredPixelsLowersTheSizeByOne) {
  EXPECT_FLOAT_EQ(tintora::PinchSizeChange(120, 220, 0.01f), -1);
  EXPECT_FLOAT_EQ(tintora::PinchSizeChange(220, 170, 0.01f), 0.5f);
  EXPECT_EQ(tintora::PinchSizeChange(80, 80, 0.01f), 0);
}

}  // namespace
