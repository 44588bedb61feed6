// The screen canvas drawn through the engine's frame (recorded, its quads
// joined into few draws, textures batched) against the same canvas drawn
// draw by draw, read back from a 64×64 headless window: every pixel the
// same, for quads of many textures that overlap, lie beside each other, are
// clipped by a mask and mix materials.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/window.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/screen_fill.h"
#include "platform/gfx/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "support/engine_fixture.h"

namespace {

using platform::Color;
using platform::RectDesc;
using platform::SceneObject;

class UiBatchingTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override {
    GlEngineTest::SetUp();
    scene().CreateObject("Camera").AddComponent<platform::Camera>();
    canvas_ = &platform::CreateCanvas(scene(), "Canvas");
  }
  void TearDown() override {
    textures_.clear();
    GlEngineTest::TearDown();
  }
  SceneObject& root() { return canvas_->object(); }

  // A 4×4 texture of two colours in a checker, the second half transparent.
  const platform::Texture* Checker(int i) {
    auto t = platform::Texture::Create({.width = 4, .height = 4});
    const std::uint8_t r = static_cast<std::uint8_t>(40 + 23 * i), g = static_cast<std::uint8_t>(250 - 19 * i);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        t->SetPixel(x, y, ((x + y) & 1) ? platform::Color32{r, g, 90, 255} : platform::Color32{g, 60, r, 128});
    t->Apply();
    textures_.push_back(std::move(t));
    return textures_.back().get();
  }
  platform::RawImage& AddRaw(SceneObject& parent, const std::string& name, RectDesc d, const platform::Texture* t) {
    auto& raw = platform::AddRectChild(parent, name, d).AddComponent<platform::RawImage>();
    raw.texture = t;
    return raw;
  }
  static RectDesc At(float x, float y, float size) {
    return {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {x, y}, .size = {size, size}};
  }

  // The screen after a frame of the engine, and its GL draw calls.
  std::vector<std::uint8_t> EngineFrame(std::uint64_t& draws) {
    const auto before = platform::Graphics::DrawCallCount();
    engine().RequestRedraw();
    Frames(1);
    draws = platform::Graphics::DrawCallCount() - before;
    return Screen();
  }
  // The screen drawn outside the engine's frame: each draw goes to GL as it is made.
  std::vector<std::uint8_t> DrawnOneByOne() {
    platform::RenderTarget::SetActive(nullptr);
    platform::Graphics::RenderFrame();
    return Screen();
  }
  std::vector<std::uint8_t> Screen() {
    int w = 0, h = 0;
    return platform::ReadScreenPixels(*engine().window(), w, h);
  }

  platform::Canvas* canvas_ = nullptr;
  std::vector<std::unique_ptr<platform::Texture>> textures_;
};

TEST_F(UiBatchingTest, BatchedFrameDrawsTheSamePixelsAsDrawByDraw) {
  // Twelve textures (more than a batch holds) in a row of tiles that lie
  // beside each other, then a second row over the first, half a tile
  // higher, in the other order: each overlaps two of the first row.
  std::vector<const platform::Texture*> t;
  for (int i = 0; i < 12; ++i) t.push_back(Checker(i));
  for (int i = 0; i < 12; ++i) AddRaw(root(), "Row" + std::to_string(i), At(5.f * i, 4, 6), t[i]);
  for (int i = 0; i < 12; ++i) AddRaw(root(), "Over" + std::to_string(i), At(5.f * i + 2.5f, 7, 6), t[11 - i]);
  // Solid images (the white texture) in between, a tinted one, and a
  // masked view whose children are clipped.
  for (int i = 0; i < 6; ++i) {
    auto& img = platform::AddRectChild(root(), "Solid" + std::to_string(i), At(10.f * i, 20, 8)).AddComponent<platform::Image>();
    img.color = {0.2f * i, 1 - 0.15f * i, 0.5f, 0.6f + 0.07f * i};
  }
  SceneObject& view = AddRaw(root(), "View", At(8, 34, 24), t[3]).object();
  view.AddComponent<platform::RectMask2D>();
  for (int i = 0; i < 5; ++i) AddRaw(view, "Clipped" + std::to_string(i), At(-6.f + 7 * i, 3, 10), t[i + 4]);
  // A quad through a material of its own over everything, then more tiles.
  auto material = platform::Material::Load("ui/grey_button");
  ASSERT_NE(material, nullptr);
  AddRaw(root(), "Grey", At(30, 30, 20), t[7]).SetMaterial(material.get());
  for (int i = 0; i < 4; ++i) AddRaw(root(), "Top" + std::to_string(i), At(36.f + 6 * i, 44, 7), t[i]);

  std::uint64_t draws = 0;
  const std::vector<std::uint8_t> batched = EngineFrame(draws);
  const std::vector<std::uint8_t> single = DrawnOneByOne();
  ASSERT_EQ(batched.size(), single.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < batched.size(); ++i) differ += batched[i] != single[i];
  EXPECT_EQ(differ, 0u) << "bytes that differ";
  // 46 quads, a clear and nothing else: a handful of draws.
  EXPECT_LE(draws, 10u);
  EXPECT_GE(draws, 3u);
}

TEST_F(UiBatchingTest, AChangedTextureOrMoveRedrawsTheFrameAndAnUnchangedOneIsLeft) {
  const platform::Texture* a = Checker(0);
  auto& raw = AddRaw(root(), "Tile", At(8, 8, 16), a);
  std::uint64_t draws = 0;
  EngineFrame(draws);
  const auto drawn = engine().framesDrawn();
  Frames(3);
  EXPECT_EQ(engine().framesDrawn(), drawn) << "an unchanged frame is not drawn again";
  // New pixels in the texture: drawn once, showing them.
  textures_[0]->SetPixel(0, 0, {255, 255, 255, 255});
  textures_[0]->Apply();
  Frames(1);
  EXPECT_EQ(engine().framesDrawn(), drawn + 1);
  const std::vector<std::uint8_t> shown = Screen();
  EXPECT_EQ(shown, DrawnOneByOne());
  // The tile moved.
  raw.rectTransform().anchoredPosition = {20, 20};
  Frames(1);
  EXPECT_EQ(engine().framesDrawn(), drawn + 2);
  EXPECT_NE(Screen(), shown);
}

TEST_F(UiBatchingTest, ATileOffTheScreenCostsNoDrawAndMovesThereRedrawNothing) {
  // One tile on the screen, one half over its left edge, one wholly beyond
  // its right edge (the window is 64 pixels wide), through a material that
  // no other draw shares.
  AddRaw(root(), "On", At(20, 20, 10), Checker(0));
  AddRaw(root(), "Edge", At(-5, 40, 10), Checker(1));
  auto& away = AddRaw(root(), "Away", At(80, 20, 10), Checker(2));
  auto material = platform::Material::Load("ui/grey_button");
  ASSERT_NE(material, nullptr);
  away.SetMaterial(material.get());
  std::uint64_t withAway = 0;
  const std::vector<std::uint8_t> shown = EngineFrame(withAway);
  EXPECT_EQ(shown, DrawnOneByOne()) << "the tile over the edge is drawn as it always was";
  away.object().SetActive(false);
  std::uint64_t without = 0;
  EXPECT_EQ(EngineFrame(without), shown);
  EXPECT_EQ(withAway, without) << "the tile off the screen costs no draw";
  away.object().SetActive(true);
  Frames(1);
  const auto drawn = engine().framesDrawn();
  // Sliding about beyond the edge changes nothing on the screen.
  away.rectTransform().anchoredPosition = {90, 30};
  Frames(2);
  EXPECT_EQ(engine().framesDrawn(), drawn);
  // Back on the screen it shows.
  away.rectTransform().anchoredPosition = {40, 30};
  Frames(1);
  EXPECT_EQ(engine().framesDrawn(), drawn + 1);
  EXPECT_NE(Screen(), shown);
}

}  // namespace
