// The screen area inside a window's drawable: all of it, or the widest
// rectangle the aspect limit allows, centred.
#include <gtest/gtest.h>

#include "platform/core/window.h"

namespace {

using platform::FitScreenArea;
using platform::Vec2i;

TEST(ScreenArea, FitsThePortraitShapeIntoWideWindowsOnly) {
  struct Case {
    Vec2i drawable;
    float maxAspect;
    Vec2i area;
  };
  constexpr float kPhone = 9.f / 16.f;
  const Case cases[] = {
      {{540, 960}, kPhone, {540, 960}},     // exactly the shape
      {{540, 1200}, kPhone, {540, 1200}},   // narrower: all of it
      {{1000, 700}, kPhone, {394, 700}},    // landscape: full height, 9:16
      {{1280, 1024}, kPhone, {576, 1024}},  // full screen on a 5:4 display
      {{1920, 1080}, kPhone, {608, 1080}},
      {{700, 960}, kPhone, {540, 960}},     // a wide portrait window too
      {{1000, 700}, 0, {1000, 700}},        // no limit
      {{0, 0}, kPhone, {1, 1}},             // a minimised window
      {{1, 1}, kPhone, {1, 1}},
  };
  for (const Case& c : cases) {
    const Vec2i a = FitScreenArea(c.drawable, c.maxAspect);
    EXPECT_EQ(a.x, c.area.x) << c.drawable.x << "x" << c.drawable.y;
    EXPECT_EQ(a.y, c.area.y) << c.drawable.x << "x" << c.drawable.y;
  }
}

}  // namespace
