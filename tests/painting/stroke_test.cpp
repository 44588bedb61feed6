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
  EXPECT_EQ(dm().UndoCount, 1);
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
  EXPECT_EQ(dm().UndoCount, 0);
  EXPECT_TRUE(sounds().empty());  // no finish chime
  EXPECT_FLOAT_EQ(TopBarY(), 0);
  EXPECT_FALSE(dm().isOverUIObject);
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
  EXPECT_FALSE(dm().isOverUIObject);
}

TEST_F(StrokeTest, APressBesideTheQuadTakesNoSnapshotThenPaintsOnFromTheLastPoint) {
  PlainBrush(kRed, 2);
  Down({10, 10});
  Up({10, 10});
  ClearSounds();
  DownAtScreen({32, 3});  // below the quad: the ray misses
  EXPECT_EQ(dm().UndoCount, 1);
  EXPECT_TRUE(sounds().empty());
  EXPECT_FALSE(Changed(PaintPixels(), 15, 10));
  Move({20, 10});  // held: the segment from the last painted point
  EXPECT_TRUE(Changed(PaintPixels(), 15, 10));
  Up({20, 10});
  EXPECT_EQ(sounds(), (std::vector<std::string>{"finish_drawing"}));
}

TEST_F(StrokeTest, ATouchOnAnOutlinePixelSnapshotsAndSoundsButPaintsNothing) {
  PlainBrush(kRed, 3);
  Down({40.5f, 10.5f});
  Move({30, 10});
  Up({30, 10});
  EXPECT_EQ(dm().UndoCount, 1);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"brush", "finish_drawing"}));
  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(StrokeTest, AStickerDragLeavesOneStickerAtTheTouchDown) {
  auto sticker = platform::Texture::Create({.width = 8, .height = 8});
  for (Color32& c : sticker->pixels()) c = {0, 0, 255, 255};
  sticker->Apply();
  dm().drawMode = tintora::DrawMode::Brush;
  dm().playMode = tintora::PlayMode::Sticker;
  stroke_->SetFloat("_PlayMode", 2);
  stroke_->SetTexture("_BrushTex", sticker.get());
  dm().BrushSize_ = 4;
  Down({12, 12});
  Move({25, 12});
  Move({30, 30});
  Up({30, 30});
  EXPECT_EQ(sounds(), (std::vector<std::string>{"fill", "finish_drawing"}));
  const auto px = PaintPixels();
  int blue = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (Changed(px, x, y)) {
        ++blue;
        EXPECT_LE(std::hypot(x + 0.5f - 12, y + 0.5f - 12), 5.f) << x << "," << y;
        EXPECT_EQ(px[static_cast<std::size_t>(y * kW + x)].b, 255);
      }
  EXPECT_GT(blue, 40);
}

TEST_F(StrokeTest, AFingerHeldStillPaintsNothingAfterTheFirstDot) {
  PlainBrush(kRed, 3);
  Down({20, 20});
  const auto dot = PaintPixels();
  for (int i = 0; i < 5; ++i) Move({20, 20});
  Frames(5);
  EXPECT_EQ(PaintPixels(), dot);  // the soft rim would darken if painted again
  Up({20, 20});
  EXPECT_EQ(dm().UndoCount, 1);
}

TEST_F(StrokeTest, ZoomModePaintsNothingAndLeavesTheTopBar) {
  PlainBrush(kRed, 3);
  dm().mode = tintora::Mode::Zoom;
  Down({10, 10});
  Frames(1);
  EXPECT_FLOAT_EQ(TopBarY(), 0);
  Move({20, 10});
  Up({20, 10});
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(dm().UndoCount, 0);
  EXPECT_TRUE(sounds().empty());
}

// A zoom button switches to zoom mode while its press is still down; back in
// drawing mode the very next touch paints.
TEST_F(StrokeTest, AButtonThatEntersZoomModeDoesNotSwallowTheNextTouch) {
  PlainBrush(kRed, 3);
  Down({31, 41});  // on the button
  Frames(1);
  dm().mode = tintora::Mode::Zoom;  // what the zoom button's click does
  Up({31, 41});
  Frames(1);
  dm().mode = tintora::Mode::Draw;  // a tool or a swatch chosen
  Down({10, 10});
  Up({10, 10});
  EXPECT_GT(ChangedPixels(), 0);
  EXPECT_EQ(dm().UndoCount, 1);
}

TEST_F(StrokeTest, BeforeAnyPictureIsOpenedTouchesChangeNothing) {
  dm().Drawing = false;
  PlainBrush(kRed, 3);
  Down({10, 10});
  Up({10, 10});
  EXPECT_EQ(ChangedPixels(), 0);
  EXPECT_EQ(dm().UndoCount, 0);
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
    dm().drawMode = tintora::DrawMode::Fill;
    dm().ColorMode(true);
    EXPECT_EQ(dm().BrushSize_, kW * kH);
    dm().color_ = kRed;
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
  dm().drawMode = tintora::DrawMode::Fill;
  dm().ColorMode(true);
  dm().color_ = kRed;
  DownAtScreen({64, 8 + 30.5f});
  EXPECT_EQ(dm().UndoCount, 1);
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
