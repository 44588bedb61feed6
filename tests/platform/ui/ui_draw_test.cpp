// What the screen canvas draws, read back from a 64×64 headless window:
// images at their rectangles with their colours and fill, clipping by a
// mask, text in its rectangle, and per-element material copies.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/screen_fill.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/window.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

using platform::Color;
using platform::Image;
using platform::RectDesc;
using platform::SceneObject;

class UiDrawTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override {
    GlEngineTest::SetUp();
    canvas_ = &platform::CreateCanvas(scene(), "Canvas");
  }
  SceneObject& root() { return canvas_->object(); }
  Image& AddImage(SceneObject& parent, const char* name, RectDesc d, Color c) {
    SceneObject& o = platform::AddRectChild(parent, name, d);
    auto& img = o.AddComponent<Image>();
    img.color = c;
    return img;
  }
  // Runs a frame for the lifecycle, then draws the overlays onto a black
  // screen and reads it back.
  void Render() {
    Frames(1);
    platform::RenderTarget::SetActive(nullptr);
    platform::Graphics::Clear(Color::Black());
    platform::Graphics::RenderFrame();
    pixels_ = platform::ReadScreenPixels(*engine().window(), w_, h_);
  }
  platform::Color32 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
  }
  // The screen sampled every 8 pixels at pixel centres (x = 4, 12, ...),
  // top row first: R red, G green, B blue, W white, . black, ? other.
  std::string Grid() const {
    std::string out;
    for (int gy = 7; gy >= 0; --gy) {
      for (int gx = 0; gx < 8; ++gx) {
        const auto p = At(gx * 8 + 4, gy * 8 + 4);
        auto on = [](std::uint8_t v) { return v > 200; };
        auto off = [](std::uint8_t v) { return v < 50; };
        char ch = '?';
        if (off(p.r) && off(p.g) && off(p.b)) ch = '.';
        else if (on(p.r) && on(p.g) && on(p.b)) ch = 'W';
        else if (on(p.r) && off(p.g) && off(p.b)) ch = 'R';
        else if (off(p.r) && on(p.g) && off(p.b)) ch = 'G';
        else if (off(p.r) && off(p.g) && on(p.b)) ch = 'B';
        out += ch;
      }
      out += '\n';
    }
    return out;
  }

  platform::Canvas* canvas_ = nullptr;
  std::vector<std::uint8_t> pixels_;
  int w_ = 0, h_ = 0;
};

TEST_F(UiDrawTest, ImagesDrawAtTheirRectanglesInHierarchyOrder) {
  // Red: the left half, full height. Green: 16×16 at the top-right corner.
  // Blue: a child of red, 16×16 at red's bottom-left, drawn over red.
  auto& red = AddImage(root(), "Red", {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .size = {0, 0}}, {1, 0, 0, 1});
  AddImage(root(), "Green", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {16, 16}}, {0, 1, 0, 1});
  AddImage(red.object(), "Blue", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .size = {16, 16}}, {0, 0, 1, 1});
  Render();
  EXPECT_EQ(Grid(),
            "RRRR..GG\n"
            "RRRR..GG\n"
            "RRRR....\n"
            "RRRR....\n"
            "RRRR....\n"
            "RRRR....\n"
            "BBRR....\n"
            "BBRR....\n");
  // Exact edges: the red half ends at x = 32.
  EXPECT_EQ(At(31, 20).r, 255);
  EXPECT_EQ(At(32, 20).r, 0);
}

TEST_F(UiDrawTest, FillAmountMaskAndHiddenObjects) {
  auto& bar = AddImage(root(), "Bar", {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .size = {0, 16}}, {1, 1, 1, 1});
  bar.type = Image::Type::Filled;
  bar.SetFillAmount(0.25f);
  auto& view = AddImage(root(), "View", {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {32, 16}}, {0, 0, 1, 1});
  view.object().AddComponent<platform::RectMask2D>();
  // A red strip twice as wide as the view: only its first half shows.
  AddImage(view.object(), "Strip", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .size = {64, 0}}, {1, 0, 0, 1});
  auto& hidden = AddImage(root(), "Hidden", {.size = {16, 16}}, {0, 1, 0, 1});
  hidden.object().SetActive(false);
  Render();
  EXPECT_EQ(Grid(),
            "RRRR....\n"
            "RRRR....\n"
            "........\n"
            "........\n"
            "........\n"
            "........\n"
            "WW......\n"
            "WW......\n");
}

// A picture whose pixels decode on first draw starts decoding on a worker
// once its image shows (is enabled), and not while the image is hidden; the
// draw then finds the decoded pixels.
TEST_F(UiDrawTest, AnImageThatShowsStartsDecodingItsDeferredSprite) {
  const std::thread::id mainThread = std::this_thread::get_id();
  int decodes = 0;
  std::thread::id decodedOn;
  auto picture = platform::Texture::Deferred(4, 4, [&] {
    ++decodes;
    decodedOn = std::this_thread::get_id();
    platform::PixelImage image{.width = 4, .height = 4};
    for (int i = 0; i < 16; ++i) image.rgba.insert(image.rgba.end(), {0, 255, 0, 255});
    return std::optional<platform::PixelImage>(std::move(image));
  });
  ASSERT_NE(picture, nullptr);
  auto& view = AddImage(root(), "Picture", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}}, Color::White());
  view.object().SetActive(false);
  view.sprite.texture = picture.get();
  Frames(2);
  EXPECT_EQ(decodes, 0) << "a hidden image decodes nothing";
  view.object().SetActive(true);
  Render();  // the draw waits for the worker's decode
  EXPECT_EQ(decodes, 1);
  EXPECT_NE(decodedOn, mainThread);
  EXPECT_TRUE(picture->uploaded());
  EXPECT_EQ(Grid(),
            "GGGGGGGG\n"
            "GGGGGGGG\n"
            "GGGGGGGG\n"
            "GGGGGGGG\n"
            "GGGGGGGG\n"
            "GGGGGGGG\n"
            "GGGGGGGG\n"
            "GGGGGGGG\n");
}

TEST_F(UiDrawTest, TextDrawsInsideItsRectangleAndRendersOnlyOnChange) {
  SceneObject& o = platform::AddRectChild(root(), "Label", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-8, -32}});
  auto& text = o.AddComponent<platform::Text>();
  text.SetText("WWW");
  text.fontSize = 20;
  text.alignment = platform::Text::Alignment::MiddleCenter;
  Render();
  ASSERT_NE(text.renderedTexture(), nullptr);
  // The label's rectangle is 4..60 × 16..48: glyph pixels there, none outside.
  int inside = 0, outside = 0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const bool lit = At(x, y).r > 128;
      const bool in = x >= 4 && x < 60 && y >= 16 && y < 48;
      (in ? inside : outside) += lit ? 1 : 0;
    }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);

  Render();
  Render();
  EXPECT_EQ(text.renderCount(), 1);
  text.color = {1, 0, 0, 1};  // a tint, no new rendering
  Render();
  EXPECT_EQ(text.renderCount(), 1);
  EXPECT_GT(At(32, 32).r + At(28, 32).r + At(36, 32).r, 0);
  text.SetText("W");
  Render();
  EXPECT_EQ(text.renderCount(), 2);
}

TEST_F(UiDrawTest, MaterialInstanceBelongsToOneImage) {
  auto shared = platform::Material::Load("engine/quad");
  ASSERT_NE(shared, nullptr);
  auto& a = AddImage(root(), "A", {.size = {16, 16}}, Color::White());
  auto& b = AddImage(root(), "B", {.size = {16, 16}}, Color::White());
  a.SetMaterial(shared.get());
  b.SetMaterial(shared.get());
  platform::Material* own = a.materialInstance();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(a.materialInstance(), own);  // made once
  own->SetFloat("_EffectAmount", 1);
  EXPECT_EQ(a.materialForRendering(), own);
  EXPECT_EQ(b.materialForRendering(), shared.get());
  EXPECT_FALSE(shared->GetFloat("_EffectAmount").has_value());
  Render();  // both draw through their materials
  EXPECT_EQ(At(32, 32).r, 255);
}

TEST_F(UiDrawTest, CameraCanvasDrawsIntoItsCameraTargetOnly) {
  auto target = platform::RenderTarget::Create({.width = 32, .height = 16});
  ASSERT_NE(target, nullptr);
  auto& cam = scene().CreateObject("ImageCamera").AddComponent<platform::Camera>();
  cam.targetTexture = target.get();
  cam.backgroundColor = Color::Black();
  cam.SetEnabled(false);  // rendered on demand only

  auto& pictureCanvas = platform::CreateCanvas(scene(), "PictureCanvas");
  pictureCanvas.renderMode = platform::Canvas::RenderMode::ScreenSpaceCamera;
  pictureCanvas.SetCamera(&cam);
  // The right half of the camera's target, laid out for its 32×16 pixels.
  AddImage(pictureCanvas.object(), "Picture", {.anchorMin = {0.5f, 0}, .anchorMax = {1, 1}, .size = {0, 0}}, {0, 1, 0, 1});
  EXPECT_EQ(pictureCanvas.size().x, 32);

  Render();
  // The screen shows none of it.
  EXPECT_EQ(Grid(), "........\n........\n........\n........\n........\n........\n........\n........\n");

  cam.Render();
  auto readBack = platform::Texture::Create({.width = 32, .height = 16});
  platform::RenderTarget::SetActive(target.get());
  readBack->ReadPixels({0, 0, 32, 16}, 0, 0);
  platform::RenderTarget::SetActive(nullptr);
  EXPECT_EQ(readBack->GetPixel(8, 8), (platform::Color32{0, 0, 0, 255}));
  EXPECT_EQ(readBack->GetPixel(24, 8), (platform::Color32{0, 255, 0, 255}));
  EXPECT_EQ(readBack->GetPixel(15, 8).g, 0);
  EXPECT_EQ(readBack->GetPixel(16, 8).g, 255);
}

}  // namespace
