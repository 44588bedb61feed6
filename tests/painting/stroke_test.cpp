// The per-frame stroke step driven by injected pointer events, checked on
// the paint layer's pixels: where a touch starts and ends decides what is
// painted, which sound plays and whether the top bar moves.
#include <gtest/gtest.h>

#include <cmath>

#include "paint_fixture.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"

namespace paint_test {
namespace {

using platform::Color32;
using platform::Vec2;

constexpr platform::Color kRed{1, 0, 0, 1};

bool Changed(const std::vector<Color32>& px, int x, int y) {
  const Color32 now = px[static_cast<std::size_t>(y * kW + x)];
  const Color32 was = TestPicture()[static_cast<std::size_t>(y * kW + x)];
  return now.r != was.r || now.g != was.g || now.b != was.b;
}

class StrokeTest : public PaintTest {};

TEST_F(StrokeTest, TouchDownOnThePicturePaintsADotSnapshotsAndSlidesTheTopBarAway) {
  PlainBrush(kRed, 3);
  Down({10.5f, 10.5f});
  EXPECT_EQ(dm().UndoCount(), 1);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"brush"}));
  const auto px = PaintPixels();
  EXPECT_EQ(px[10 * kW + 10], (Color32{255, 0, 0, px[10 * kW + 10].a}));
  EXPECT_TRUE(Changed(px, 12, 10));
  EXPECT_FALSE(Changed(px, 15, 10));
  Frames(3);
  EXPECT_FLOAT_EQ(TopBarY(), 6 + 30);
  Up({10.5f, 10.5f});
  Frames(3);
  EXPECT_FLOAT_EQ(TopBarY(), 0);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"brush", "finish_drawing"}));
}

TEST_F(StrokeTest, ATouchThatStartsOnAButtonPaintsNothingEvenOnThePicture) {
  PlainBrush(kRed, 3);
  Down({31, 41});  // on the button
  Move({10, 10});
  Move({20, 10});
  Up({20, 10});
  Frames(3);
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(dm().UndoCount(), 0);
  EXPECT_TRUE(sounds().empty());  // no finish chime
  EXPECT_FLOAT_EQ(TopBarY(), 0);
  EXPECT_FALSE(dm().isOverUIObject());
}

TEST_F(StrokeTest, SlidingOntoAButtonPaintsUpToTheFirstFrameOverItAndNothingAfter) {
  PlainBrush(kRed, 2);
  Down({10, 30});
  Move({20, 30});
  Move({30, 40});  // over the button: this segment still paints
  Move({12, 42});  // nothing from here on
  Up({12, 42});
  const auto px = PaintPixels();
  EXPECT_TRUE(Changed(px, 15, 30));
  EXPECT_TRUE(Changed(px, 25, 35));
  EXPECT_TRUE(Changed(px, 30, 40));
  EXPECT_FALSE(Changed(px, 21, 41));
  EXPECT_FALSE(Changed(px, 12, 42));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"brush"}));  // no finish chime
  EXPECT_FALSE(dm().isOverUIObject());
}

// A quick tap, pressed and released in one frame (a low frame rate, a
// touch screen): its touch-down paints and its release is handled in the
// same frame, so the chime plays and the top bar never leaves.
TEST_F(StrokeTest, AQuickTapPaintsChimesAndLeavesTheTopBarInPlace) {
  PlainBrush(kRed, 3);
  for (int tap = 1; tap <= 2; ++tap) {
    SCOPED_TRACE(tap);
    const Vec2 at{10.f + 12 * tap, 10.5f};
    engine().input().Queue(platform::PointerEvent{platform::PointerEvent::Kind::Down, 0, {at.x, at.y + kScreenOffsetY}});
    engine().input().Queue(platform::PointerEvent{platform::PointerEvent::Kind::Up, 0, {at.x, at.y + kScreenOffsetY}});
    Frames(1);
    EXPECT_TRUE(Changed(PaintPixels(), static_cast<int>(at.x), 10));
    EXPECT_EQ(dm().UndoCount(), tap);
    EXPECT_FALSE(dm().isOverUIObject());
    for (int f = 0; f < 8; ++f) {
      Frames(1);
      ASSERT_FLOAT_EQ(TopBarY(), 0) << "frame " << f;
    }
  }
  EXPECT_EQ(sounds(), (std::vector<std::string>{"brush", "finish_drawing", "brush", "finish_drawing"}));
  // A quick tap on a button ends its UI touch at once: the next press paints.
  engine().input().Queue(platform::PointerEvent{platform::PointerEvent::Kind::Down, 0, {31, 41 + kScreenOffsetY}});
  engine().input().Queue(platform::PointerEvent{platform::PointerEvent::Kind::Up, 0, {31, 41 + kScreenOffsetY}});
  Frames(1);
  EXPECT_FALSE(dm().isOverUIObject());
  Down({10, 30});
  EXPECT_TRUE(Changed(PaintPixels(), 10, 30));
  Up({10, 30});
}

// A press beside the picture starts no stroke of its own: a drag from it
// onto the picture paints nothing and chimes nothing, whatever region mask
// an earlier stroke (of this picture, or of the last one opened) left bound.
TEST_F(StrokeTest, ADragWithoutATouchDownOnThePicturePaintsNothing) {
  PlainBrush(kRed, 2);
  Down({10, 10});  // a stroke in Left: its mask stays bound
  Up({10, 10});
  ClearSounds();
  for (bool reopened : {false, true}) {
    SCOPED_TRACE(reopened ? "after another opening" : "same opening");
    if (reopened) dm().Play();
    const auto before = PaintPixels();
    DownAtScreen({32, 3});  // below the quad: the ray misses
    Move({20, 10});
    Move({30, 30});
    Up({30, 30});
    EXPECT_EQ(PaintPixels(), before);
    // (Opening a picture drops the last one's snapshots: they are not pages of this one.)
    EXPECT_EQ(dm().UndoCount(), reopened ? 0 : 1) << "no snapshot either";
    EXPECT_TRUE(sounds().empty());
  }
  // A touch still held when another picture opens paints nothing after it.
  Down({10, 10});
  dm().Play();
  const auto opened = PaintPixels();
  Move({30, 30});
  Up({30, 30});
  EXPECT_EQ(PaintPixels(), opened);
}

TEST_F(StrokeTest, ATouchOnAnOutlinePixelSnapshotsAndSoundsButPaintsNothing) {
  PlainBrush(kRed, 3);
  Down({40.5f, 10.5f});
  Move({30, 10});
  Up({30, 10});
  EXPECT_EQ(dm().UndoCount(), 1);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"brush", "finish_drawing"}));
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(StrokeTest, AFingerHeldStillPaintsNothingAfterTheFirstDot) {
  PlainBrush(kRed, 3);
  Down({20, 20});
  const auto dot = PaintPixels();
  for (int i = 0; i < 5; ++i) Move({20, 20});
  Frames(5);
  EXPECT_EQ(PaintPixels(), dot);  // the soft rim would darken if painted again
  Up({20, 20});
  EXPECT_EQ(dm().UndoCount(), 1);
}

TEST_F(StrokeTest, ZoomModePaintsNothingAndLeavesTheTopBar) {
  PlainBrush(kRed, 3);
  dm().SetMode(tintora::Mode::Zoom);
  Down({10, 10});
  Frames(1);
  EXPECT_FLOAT_EQ(TopBarY(), 0);
  Move({20, 10});
  Up({20, 10});
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(dm().UndoCount(), 0);
  EXPECT_TRUE(sounds().empty());
}

// A zoom button switches to zoom mode while its press is still down; back in
// drawing mode the very next touch paints.
TEST_F(StrokeTest, AButtonThatEntersZoomModeDoesNotSwallowTheNextTouch) {
  PlainBrush(kRed, 3);
  Down({31, 41});  // on the button
  Frames(1);
  dm().SetMode(tintora::Mode::Zoom);  // what the zoom button's click does
  Up({31, 41});
  Frames(1);
  dm().SetMode(tintora::Mode::Draw);  // a tool or a swatch chosen
  Down({10, 10});
  Up({10, 10});
  EXPECT_GT(ChangedPixels(), 0);
  EXPECT_EQ(dm().UndoCount(), 1);
}

TEST_F(StrokeTest, BeforeAnyPictureIsOpenedTouchesChangeNothing) {
  tintora::DrawManagerTestAccess::SetDrawing(dm(), false);
  PlainBrush(kRed, 3);
  Down({10, 10});
  Up({10, 10});
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(dm().UndoCount(), 0);
}

// Fill mode paints the whole region under the finger and nothing else; the
// light edge of the wall keeps its darkness under the paint.
TEST_F(StrokeTest, FillModeFillsExactlyTheRegion) {
  struct Case {
    Vec2 touch;
    Box region;
  };
  for (const Case c : {Case{{50, 10}, kRightLow}, Case{{50.5f, 40.5f}, kRightHigh}, Case{{10, 20}, kLeft}}) {
    dm().Clear();
    dm().Fill();
    dm().ColorMode(true);
    EXPECT_EQ(dm().BrushSize_(), kW * kH);
    dm().SetColor(kRed);
    Down(c.touch);
    Up(c.touch);
    const auto px = PaintPixels();
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Color32 p = px[static_cast<std::size_t>(y * kW + x)];
        if (!c.region.Contains(x, y)) {
          ASSERT_FALSE(Changed(px, x, y)) << x << "," << y;
        } else if (x == 39) {
          ASSERT_NEAR(p.r, kEdgeGrey, 1) << y;  // red times the edge's lightness
          ASSERT_EQ(p.g, 0);
        } else {
          ASSERT_EQ(p.r, 255) << x << "," << y;
          ASSERT_EQ(p.g, 0) << x << "," << y;
        }
      }
  }
}

// A touch at the quad's right edge has u = 1, texel column w: outside the
// picture, so its region is empty rather than a region of the next row.
TEST_F(StrokeTest, ATouchAtTheRightEdgeFillsNothing) {
  dm().Fill();
  dm().ColorMode(true);
  dm().SetColor(kRed);
  DownAtScreen({64, 8 + 30.5f});
  EXPECT_EQ(dm().UndoCount(), 1);
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(StrokeTest, EachSegmentIsOneDrawCall) {
  PlainBrush(kRed, 5);
  Down({10, 10});
  // A segment drawn straight, outside the frame loop.
  const auto before = platform::Graphics::DrawCallCount();
  Move({30, 20});
  const auto withSegment = platform::Graphics::DrawCallCount() - before;
  const auto before2 = platform::Graphics::DrawCallCount();
  Move({30, 20});  // no movement: no segment
  const auto without = platform::Graphics::DrawCallCount() - before2;
  EXPECT_EQ(withSegment - without, 1u);
  Up({30, 20});
}

}  // namespace
}  // namespace paint_test
