// The page on its own, without the paint screen: the test picture of
// paint_fixture.h drawn into the outline layer, strokes begun at texels,
// and the paint layer's pixels checked.
#include "painting/paint_surface.h"

#include <gtest/gtest.h>

#include <cstring>

#include "paint_fixture.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "support/engine_fixture.h"

namespace paint_test {
namespace {

using platform::Color32;
using platform::Vec2;
using tintora::PaintKind;
using tintora::StrokeStyle;

constexpr platform::Color kRed{1, 0, 0, 1};

class PaintSurfaceTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override {
    GlEngineTest::SetUp();
    stroke_ = platform::Material::Load("painting/stroke");
    final_ = platform::Material::Load("painting/final");
    ASSERT_TRUE(stroke_ && final_);
    page_.SetStrokeMaterial(stroke_);
    ASSERT_TRUE(page_.Resize({kW, kH}));
    picture_ = platform::Texture::Create({.width = kW, .height = kH, .filter = platform::FilterMode::Point});
    picture_->SetPixels(TestPicture());
    picture_->Apply();
    platform::Graphics::Blit(*picture_, page_.outlineLayer());
    ASSERT_TRUE(page_.Open(100));
  }

  static StrokeStyle Plain(platform::Color c, float radius) {
    return {.kind = PaintKind::Plain, .color = c, .radius = radius};
  }
  std::vector<Color32> Pixels() const {
    const std::vector<std::uint8_t> rgba = page_.paintLayer()->ReadPixels().rgba;
    std::vector<Color32> px(rgba.size() / 4);
    std::memcpy(px.data(), rgba.data(), px.size() * 4);
    return px;
  }
  static bool Changed(const std::vector<Color32>& px, int x, int y) {
    const std::size_t i = static_cast<std::size_t>(y * kW + x);
    const Color32 was = TestPicture()[i];
    return px[i].r != was.r || px[i].g != was.g || px[i].b != was.b;
  }
  static int ChangedCount(const std::vector<Color32>& px) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += Changed(px, x, y);
    return n;
  }

  std::shared_ptr<platform::Material> stroke_, final_;
  std::unique_ptr<platform::Texture> picture_;
  tintora::PaintSurface page_;
};

TEST_F(PaintSurfaceTest, AStrokeStaysInTheRegionItBeganInAndEndsWithItsStroke) {
  EXPECT_EQ(ChangedCount(Pixels()), 0) << "opened blank";
  page_.BeginStroke({30, 10}, Plain(kRed, 3));
  EXPECT_TRUE(page_.PaintSegment({55, 10}));  // across the wall into RightLow
  const auto px = Pixels();
  int inLeft = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!Changed(px, x, y)) continue;
      ASSERT_TRUE(kLeft.Contains(x, y)) << x << "," << y;
      ++inLeft;
    }
  EXPECT_GT(inLeft, 40);
  EXPECT_FALSE(page_.PaintSegment({55, 10})) << "a position that did not move";
  page_.EndStroke();
  EXPECT_FALSE(page_.PaintSegment({20, 30}));
  EXPECT_EQ(Pixels(), px) << "no stroke under way: nothing painted";
}

// A sticker stamps the whole image, upright and stickerWidth of the page
// wide, centred on the touch whatever the radius: each texel of that square
// takes the image's own pixel (times the outline's lightness, as all
// paint), the region clips it, nothing else changes, and a segment adds no
// second stamp.
TEST_F(PaintSurfaceTest, AStickerStampsTheWholeImageInItsSquareClippedToTheRegion) {
  constexpr int kSide = 16;
  auto sticker = platform::Texture::Create({.width = kSide, .height = kSide, .filter = platform::FilterMode::Point});
  // Every pixel its own colour (bottom row first); the top-left corner is
  // transparent, as sticker images are around their drawing.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      sticker->SetPixel(x, y, {static_cast<std::uint8_t>(15 + 15 * x), static_cast<std::uint8_t>(15 + 15 * y), 200,
                               static_cast<std::uint8_t>(x < 3 && y >= kSide - 3 ? 0 : 255)});
  sticker->Apply();
  const StrokeStyle style{.kind = PaintKind::Sticker,
                          .radius = 4,  // a disc of this radius must not cut the stamp
                          .stickerWidth = static_cast<float>(kSide) / kW,
                          .sticker = sticker.get()};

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
    page_.Clear();
    page_.BeginStroke(c.touch, style);
    EXPECT_FALSE(page_.PaintSegment({c.touch.x + 12, c.touch.y - 9}));
    const auto px = Pixels();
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

// A pattern is tiled patternTile texels across on the page, larger or
// smaller than its image: here a tile of 8 texels, left half red.
TEST_F(PaintSurfaceTest, APatternIsTiledAtTheStylesTileSize) {
  for (const int side : {4, 16}) {
    SCOPED_TRACE(side);
    auto pattern = platform::Texture::Create({.width = side, .height = side, .filter = platform::FilterMode::Point});
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        pattern->SetPixel(x, y, x < side / 2 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255});
    pattern->Apply();
    page_.Clear();
    page_.BeginStroke({10, 20}, {.kind = PaintKind::Pattern, .radius = kW, .patternTile = 8, .pattern = pattern.get()});
    const auto px = Pixels();
    for (int y = kLeft.y0; y <= kLeft.y1; ++y)
      for (int x = kLeft.x0; x < kLeft.x1; ++x) {  // column 39 is the darker edge
        const Color32 c = px[static_cast<std::size_t>(y * kW + x)];
        const bool red = x % 8 < 4;
        ASSERT_EQ(c.r, red ? 255 : 0) << x << "," << y;
        ASSERT_EQ(c.g, red ? 0 : 255) << x << "," << y;
      }
  }
}

// A fill reaches every pixel of its region at full strength with its first
// dab, and its paint is opaque and depends only on the pixel's place: so
// what a segment would draw is exactly what is there already (the same dab
// drawn again over itself shows it), and a fill's segments draw nothing.
TEST_F(PaintSurfaceTest, AFillsSegmentsLeaveExactlyWhatItsFirstDabPainted) {
  auto pattern = platform::Texture::Create({.width = 4, .height = 4, .filter = platform::FilterMode::Point});
  for (int i = 0; i < 16; ++i) pattern->SetPixel(i % 4, i / 4, {static_cast<std::uint8_t>(i * 16), 90, 200, 255});
  pattern->Apply();
  const float fill = static_cast<float>(kW * kH);
  for (const PaintKind kind : {PaintKind::Glitter, PaintKind::Plain, PaintKind::Pattern}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const StrokeStyle style{.kind = kind, .color = {0.2f, 0.6f, 0.9f, 1}, .radius = fill, .pattern = pattern.get()};
    page_.Clear();
    page_.BeginStroke({10, 10}, style);
    EXPECT_TRUE(page_.PaintSegment({30, 40}));
    EXPECT_TRUE(page_.PaintSegment({3, 44}));
    const auto dragged = Pixels();
    page_.EndStroke();
    page_.BeginStroke({30, 40}, style);  // everything once more, over itself
    EXPECT_EQ(Pixels(), dragged);
    EXPECT_GT(ChangedCount(dragged), 1000);
  }
}

// Undo and redo walk the same pages back and forth; a new stroke forgets
// the redo steps; ten snapshots at most; a history taken out leaves an
// empty one and comes back whole; a clear is a step of its own; Open
// empties it.
TEST_F(PaintSurfaceTest, UndoRedoAndTheHistoryThatAPlaybackSetsAside) {
  std::vector<std::vector<Color32>> after{Pixels()};  // after[k]: after stroke k
  for (int k = 1; k <= 12; ++k) {
    page_.BeginStroke({4 + 2.5f * static_cast<float>(k), 10}, Plain(kRed, 1));
    page_.EndStroke();
    after.push_back(Pixels());
  }
  EXPECT_EQ(page_.undoCount(), 10);
  ASSERT_TRUE(page_.Undo());
  ASSERT_TRUE(page_.Undo());
  EXPECT_EQ(Pixels(), after[10]);
  ASSERT_TRUE(page_.Redo());
  EXPECT_EQ(Pixels(), after[11]);
  EXPECT_EQ(page_.redoCount(), 1);

  tintora::PaintSurface::History kept = page_.TakeHistory();
  EXPECT_EQ(page_.undoCount() + page_.redoCount(), 0);
  EXPECT_FALSE(page_.Undo());
  page_.RestoreHistory(std::move(kept));
  EXPECT_EQ(page_.undoCount(), 9);
  EXPECT_EQ(page_.redoCount(), 1);

  page_.BeginStroke({30, 30}, Plain(kRed, 1));
  EXPECT_EQ(page_.redoCount(), 0) << "a new stroke forgets what was undone";
  for (int k = 0; k < 10; ++k) ASSERT_TRUE(page_.Undo());
  EXPECT_FALSE(page_.Undo());
  EXPECT_EQ(Pixels(), after[2]) << "the oldest snapshots were dropped";

  page_.Redo();
  page_.Redo();
  EXPECT_EQ(page_.redoCount(), 8);
  EXPECT_FALSE(page_.blank());
  page_.Clear();
  EXPECT_EQ(ChangedCount(Pixels()), 0);
  EXPECT_TRUE(page_.blank());
  EXPECT_EQ(page_.undoCount(), 3) << "a clear is a step";
  EXPECT_EQ(page_.redoCount(), 0) << "that forgets what was undone";
  ASSERT_TRUE(page_.Undo());
  EXPECT_EQ(Pixels(), after[4]);
  EXPECT_FALSE(page_.blank());
  ASSERT_TRUE(page_.Undo());
  ASSERT_TRUE(page_.Redo());
  ASSERT_TRUE(page_.Redo());
  EXPECT_TRUE(page_.blank()) << "redone: the blank page again";
  page_.BeginStroke({30, 30}, Plain(kRed, 1));
  EXPECT_FALSE(page_.blank());
  ASSERT_TRUE(page_.Open(100));
  EXPECT_EQ(ChangedCount(Pixels()), 0) << "opened blank";
  EXPECT_EQ(page_.undoCount(), 0);
  EXPECT_FALSE(page_.stroking());
}

// The finished artwork composes the paint over the outline at the page's
// size: a filled region in its colour, the outlines still dark, opaque; and
// it holds exactly the values of the final pass drawn on the GPU, over a
// page with every kind of paint (glitter and a half-transparent sticker
// give values of every kind, the grey walls edges between paint and line).
TEST_F(PaintSurfaceTest, TheFinishedArtworkIsTheFinalPassOfThePaintAndTheOutlines) {
  auto sticker = platform::Texture::Create({.width = 8, .height = 8});
  for (int i = 0; i < 64; ++i)
    sticker->SetPixel(i % 8, i / 8, {static_cast<std::uint8_t>(i * 4), 250, static_cast<std::uint8_t>(255 - i * 3),
                                     static_cast<std::uint8_t>(i * 4)});
  sticker->Apply();
  page_.BeginStroke({50, 10}, Plain(kRed, static_cast<float>(kW * kH)));
  page_.EndStroke();
  page_.BeginStroke({10, 10}, {.kind = PaintKind::Glitter, .color = {0.3f, 0.5f, 0.9f, 1}, .radius = 9});
  page_.PaintSegment({30, 40});
  page_.EndStroke();
  page_.BeginStroke({20, 30}, {.kind = PaintKind::Sticker, .radius = 4, .stickerWidth = 8.f / kW, .sticker = sticker.get()});
  page_.EndStroke();

  const platform::PixelImage artwork = page_.ArtworkPixels();
  ASSERT_EQ(artwork.width, kW);
  ASSERT_EQ(artwork.height, kH);
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = artwork.rgba.data() + artwork.Offset(x, y);
    return Color32{p[0], p[1], p[2], p[3]};
  };
  const Color32 filled = pixel(50, 10), wall = pixel(40, 10);
  EXPECT_GT(filled.r, 200);
  EXPECT_LT(filled.g, 60);
  EXPECT_LT(wall.r, 60);
  for (std::size_t i = 3; i < artwork.rgba.size(); i += 4) ASSERT_EQ(artwork.rgba[i], 255) << "opaque";

  auto target = platform::RenderTarget::Create({.width = kW, .height = kH, .depth = false});
  page_.RenderArtwork(*final_, *target);
  EXPECT_EQ(artwork.rgba, target->ReadPixels().rgba);

  // Read back through a scratch texture's pixels, or without one that fits.
  auto scratch = platform::Texture::WithLevels({.width = kW, .height = kH});
  EXPECT_EQ(page_.ArtworkPixels(*scratch).rgba, artwork.rgba);
  const std::size_t bytes = static_cast<std::size_t>(kW) * kH * 4;
  EXPECT_EQ(page_.ArtworkPixels(*scratch, {kW, kH, std::vector<std::uint8_t>(bytes, 7)}).rgba, artwork.rgba);
  EXPECT_EQ(page_.ArtworkPixels(*scratch, {kW, kH - 1, std::vector<std::uint8_t>(bytes - kW * 4, 7)}).rgba,
            artwork.rgba);
  auto small = platform::Texture::Create({.width = 4, .height = 4});
  EXPECT_EQ(page_.ArtworkPixels(*small).rgba, artwork.rgba);
  auto gpuOnly = platform::Texture::WithLevels({.width = kW, .height = kH, .keepPixels = false});
  EXPECT_EQ(page_.ArtworkPixels(*gpuOnly).rgba, artwork.rgba);
}

}  // namespace
}  // namespace paint_test
