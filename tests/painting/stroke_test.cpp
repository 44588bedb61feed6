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
    EXPECT_EQ(dm().UndoCount, tap);
    EXPECT_FALSE(dm().isOverUIObject);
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
  EXPECT_FALSE(dm().isOverUIObject);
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
    EXPECT_EQ(dm().UndoCount, 1) << "no snapshot either";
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
  EXPECT_EQ(dm().UndoCount, 1);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"brush", "finish_drawing"}));
  EXPECT_EQ(ChangedPixels(), 0);
}

// A sticker tap stamps the whole sticker image, upright and StickerWidth of
// the page wide, centred on the touch whatever the brush radius: each texel
// of that square takes the image's own pixel (times the outline's lightness,
// as all paint), the region clips it, nothing else changes, and a drag adds
// no second stamp.
TEST_F(StrokeTest, AStickerTapStampsTheWholeImageInItsSquareClippedToTheRegion) {
  constexpr int kSide = 16;
  auto sticker = platform::Texture::Create({.width = kSide, .height = kSide, .filter = platform::FilterMode::Point});
  // Every pixel its own colour (bottom row first); the top-left corner is
  // transparent, as sticker images are around their drawing.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      sticker->SetPixel(x, y, {static_cast<std::uint8_t>(15 + 15 * x), static_cast<std::uint8_t>(15 + 15 * y), 200,
                               static_cast<std::uint8_t>(x < 3 && y >= kSide - 3 ? 0 : 255)});
  sticker->Apply();
  dm().drawMode = tintora::DrawMode::Brush;
  dm().playMode = tintora::PlayMode::Sticker;
  stroke_->SetFloat("_PlayMode", 2);
  stroke_->SetTexture("_BrushTex", sticker.get());
  dm().BrushSize_ = 4;  // a disc of this radius must not cut the stamp
  dm().StickerWidth = static_cast<float>(kSide) / kW;

  struct Case {
    const char* name;
    Vec2 touch;
    int x0, y0;  // the square's bottom-left texel
  };
  const Case cases[] = {
      {"inside Left", {20, 20}, 12, 12},
      {"across the wall: cut at the region", {34, 30}, 26, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dm().Clear();
    ClearSounds();
    Down(c.touch);
    Move({c.touch.x + 12, c.touch.y - 9});
    Up({c.touch.x + 12, c.touch.y - 9});
    EXPECT_EQ(sounds(), (std::vector<std::string>{"fill", "finish_drawing"}));
    const auto px = PaintPixels();
    const auto picture = TestPicture();
    int stamped = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * kW + x);
        const bool square = x >= c.x0 && x < c.x0 + kSide && y >= c.y0 && y < c.y0 + kSide;
        const Color32 s = square ? sticker->GetPixel(x - c.x0, y - c.y0) : Color32{};
        if (!square || !kLeft.Contains(x, y) || s.a == 0) {
          ASSERT_FALSE(Changed(px, x, y)) << x << "," << y;
          continue;
        }
        const float lightness = picture[i].r / 255.f;  // 1, or the grey edge of the wall
        ASSERT_NEAR(px[i].r, s.r * lightness, 1) << x << "," << y;
        ASSERT_NEAR(px[i].g, s.g * lightness, 1) << x << "," << y;
        ASSERT_NEAR(px[i].b, s.b * lightness, 1) << x << "," << y;
        ++stamped;
      }
    EXPECT_EQ(stamped, (c.x0 == 12 ? kSide : 14) * kSide - 9) << "the whole image, or all of it inside the region";
  }
}

// A pattern is tiled PatternTile texels across on the page, larger or
// smaller than its image: here a tile of 8 texels, left half red.
TEST_F(StrokeTest, APatternStrokeTilesThePatternAtTheScenesTileSize) {
  for (const int side : {4, 16}) {
    SCOPED_TRACE(side);
    auto pattern = platform::Texture::Create({.width = side, .height = side, .filter = platform::FilterMode::Point});
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        pattern->SetPixel(x, y, x < side / 2 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255});
    pattern->Apply();
    dm().Clear();
    dm().drawMode = tintora::DrawMode::Brush;
    dm().playMode = tintora::PlayMode::Pattern;
    stroke_->SetFloat("_PlayMode", 4);
    stroke_->SetTexture("_PatterneTex", pattern.get());
    dm().BrushSize_ = kW;
    dm().PatternTile = 8;
    Down({10, 20});
    Up({10, 20});
    const auto px = PaintPixels();
    for (int y = kLeft.y0; y <= kLeft.y1; ++y)
      for (int x = kLeft.x0; x < kLeft.x1; ++x) {  // column 39 is the darker edge
        const Color32 c = px[static_cast<std::size_t>(y * kW + x)];
        const bool red = x % 8 < 4;
        ASSERT_EQ(c.r, red ? 255 : 0) << x << "," << y;
        ASSERT_EQ(c.g, red ? 0 : 255) << x << "," << y;
      }
  }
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
