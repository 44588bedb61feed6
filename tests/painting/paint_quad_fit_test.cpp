// Where the paint quad goes on a screen of a new size: the layers' shape,
// as large as the drawing area allows, centred in it.
#include <gtest/gtest.h>

#include "painting/paint_quad_fit.h"

namespace {

using platform::Rect;
using tintora::FitAspect;
using tintora::PlaceStoredPage;

TEST(PaintQuadFit, KeepsTheLayersShapeInsideTheDrawingArea) {
  struct Case {
    Rect area;
    float aspect;
    Rect fit;
  };
  const Case cases[] = {
      {{0, 125, 540, 750}, 540.f / 750.f, {0, 125, 540, 750}},  // the shape Setup saw
      {{0, 125, 483, 750}, 540.f / 750.f, {0, 164.6f, 483, 670.8f}},  // a narrower area: bands above and below
      {{303, 91, 394, 547}, 1080.f / 1500.f, {303, 91, 393.84f, 547}},  // landscape: the same shape smaller
      {{0, 0, 800, 400}, 1, {200, 0, 400, 400}},                   // a wide area: bands left and right
      {{10, 20, 0, 50}, 1, {10, 20, 0, 50}},                       // degenerate: left as it is
      {{10, 20, 30, 50}, 0, {10, 20, 30, 50}},
  };
  for (const Case& c : cases) {
    const Rect f = FitAspect(c.area, c.aspect);
    EXPECT_NEAR(f.x, c.fit.x, 0.1f);
    EXPECT_NEAR(f.y, c.fit.y, 0.1f);
    EXPECT_NEAR(f.width, c.fit.width, 0.1f);
    EXPECT_NEAR(f.height, c.fit.height, 0.1f);
  }
}

// A page kept when the bars or the banner had another size goes where its
// picture (fitted to it as the picture view fits it) lies on this page's.
TEST(PaintQuadFit, AStoredPageOfAnotherShapeLandsPictureOnPicture) {
  struct Case {
    const char* what;
    platform::Vec2 stored, page;
    float aspect;
    Rect placed;
  };
  const Case cases[] = {
      {"the same page", {1080, 1500}, {1080, 1500}, 0.72f, {0, 0, 1080, 1500}},
      // The picture filled the old page; here it has bands left and right.
      {"a page with side bands now", {1080, 1500}, {916, 1216}, 0.72f, {20.24f, 0, 875.52f, 1216}},
      // The old page had bands above and below, this one has none.
      {"bands above and below then", {1080, 1800}, {1080, 1500}, 0.72f, {0, -150, 1080, 1800}},
      {"unknown shape: stretched", {10, 10}, {20, 40}, 0, {0, 0, 20, 40}},
  };
  for (const Case& c : cases) {
    const Rect r = PlaceStoredPage(c.stored, c.page, c.aspect);
    EXPECT_NEAR(r.x, c.placed.x, 0.1f) << c.what;
    EXPECT_NEAR(r.y, c.placed.y, 0.1f) << c.what;
    EXPECT_NEAR(r.width, c.placed.width, 0.1f) << c.what;
    EXPECT_NEAR(r.height, c.placed.height, 0.1f) << c.what;
  }
}

}  // namespace
