// The screen canvas drawn through the engine's frame (recorded, its quads
// joined into few draws, textures batched) against the same canvas drawn
// draw by draw, read back from a 64×64 headless window: every pixel the
// same, for quads of many textures that overlap, lie beside each other, are
// clipped by a mask and mix materials.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/window.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/graphics_context.h"
#include "platform/gfx/sprite_atlas.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/screen_fill.h"
#include "platform/gfx/texture.h"
#include "platform/store/pixel_image.h"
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
  // The frame after an image first shows draws it from the UI's atlas.
  Frames(1);
  const auto drawn = engine().framesDrawn();
  Frames(3);
  EXPECT_EQ(engine().framesDrawn(), drawn) << "an unchanged frame is not drawn again";
  // New pixels in the texture: drawn once, showing them (and once more
  // from their copy in the atlas).
  textures_[0]->SetPixel(0, 0, {255, 255, 255, 255});
  textures_[0]->Apply();
  Frames(1);
  EXPECT_EQ(engine().framesDrawn(), drawn + 1);
  const std::vector<std::uint8_t> shown = Screen();
  EXPECT_EQ(shown, DrawnOneByOne());
  Frames(3);
  EXPECT_EQ(engine().framesDrawn(), drawn + 2);
  // The tile moved.
  raw.rectTransform().anchoredPosition = {20, 20};
  Frames(1);
  EXPECT_EQ(engine().framesDrawn(), drawn + 3);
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

namespace {

class UiAtlasTest : public UiBatchingTest {
 protected:
  // A 16×16 texture of varied colours and alphas.
  platform::Texture* Pattern(int seed, const platform::TextureDesc& desc = {}) {
    platform::PixelImage image{.width = 16, .height = 16, .rgba = std::vector<std::uint8_t>(16 * 16 * 4)};
    for (std::size_t i = 0; i < image.rgba.size(); ++i)
      image.rgba[i] = static_cast<std::uint8_t>((i * 37 + static_cast<std::size_t>(seed) * 101 + (i >> 6) * 13) & 0xff);
    textures_.push_back(platform::Texture::FromImage(std::move(image), desc));
    return textures_.back().get();
  }
  // Two images of each of `t`, side by side off whole pixels: the whole
  // texture shrunk, and part of it (9x11 texels) stretched.
  void Show(const std::vector<platform::Texture*>& t) {
    for (std::size_t i = 0; i < t.size(); ++i)
      for (int k = 0; k < 2; ++k) {
        const float x = 0.3f + 12.7f * static_cast<float>(i % 5);
        const float y = 1.7f + 12.4f * static_cast<float>(i / 5) + 24.8f * static_cast<float>(k);
        auto& img = platform::AddRectChild(root(), "I" + std::to_string(i) + "_" + std::to_string(k), At(x, y, 11.3f))
                        .AddComponent<platform::Image>();
        img.sprite.texture = t[i];
        if (k == 1) img.sprite.rect = {3, 2, 9, 11};
        img.color = {1, 1, 1, 0.9f};
      }
  }
  // The screen with every image drawn from its own texture.
  std::vector<std::uint8_t> WithoutAtlas(std::uint64_t& draws) {
    platform::Graphics::SetSpriteAtlasOn(false);
    std::vector<std::uint8_t> shown = EngineFrame(draws);
    platform::Graphics::SetSpriteAtlasOn(true);
    return shown;
  }
  // The screen once the images are in the atlas: the first frame draws
  // them from their own textures, the next from their copies.
  std::vector<std::uint8_t> WithAtlas(std::uint64_t& draws) {
    EngineFrame(draws);
    return EngineFrame(draws);
  }
  static int held() { return platform::GraphicsContext::Get().spriteAtlas()->held(); }
  // Bytes further apart than the one step that coordinates rounded at
  // another place may give a bilinear sample.
  static std::size_t FarApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += std::abs(int{a[i]} - int{b[i]}) > 1;
    return n;
  }
};

TEST_F(UiAtlasTest, ImagesDrawnFromTheAtlasLookTheSameAsFromTheirOwnTexturesInOneDraw) {
  // More textures than a batch draw holds.
  std::vector<platform::Texture*> t;
  for (int i = 0; i < 10; ++i) t.push_back(Pattern(i));
  Show(t);
  std::uint64_t ownDraws = 0, atlasDraws = 0;
  const std::vector<std::uint8_t> own = WithoutAtlas(ownDraws);
  const std::vector<std::uint8_t> shared = WithAtlas(atlasDraws);
  ASSERT_EQ(own.size(), shared.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < own.size(); ++i) differ += own[i] != shared[i];
  EXPECT_EQ(FarApart(own, shared), 0u);
  EXPECT_LE(differ, own.size() / 100) << "bytes one step apart";
  EXPECT_EQ(atlasDraws, 1u) << "every image in one draw";
  EXPECT_GT(ownDraws, atlasDraws);
  EXPECT_EQ(held(), 11) << "the ten and the white";

  // New pixels in a texture: it shows them at once, from its own texture,
  // and from its copy once copied again.
  const platform::PixelImage grey{.width = 16, .height = 16, .rgba = std::vector<std::uint8_t>(16 * 16 * 4, 200)};
  ASSERT_TRUE(t[0]->SetImage(grey, {}));
  std::uint64_t draws = 0;
  const std::vector<std::uint8_t> changed = EngineFrame(draws);
  EXPECT_GT(FarApart(changed, shared), 100u) << "the new pixels show";
  EXPECT_EQ(FarApart(changed, WithoutAtlas(draws)), 0u);
  EXPECT_EQ(FarApart(WithAtlas(draws), changed), 0u);
  EXPECT_EQ(draws, 1u);
}

TEST_F(UiAtlasTest, OnlyImagesSampledAsTheAtlasSamplesItGoIn) {
  Show({Pattern(0), Pattern(1, {.filter = platform::FilterMode::Point}),
        Pattern(2, {.wrap = platform::WrapMode::Repeat}), Pattern(3, {.mipmaps = true})});
  auto large = platform::Texture::Create({.width = platform::SpriteAtlas::kMaxImageSide + 1, .height = 4});
  platform::AddRectChild(root(), "Large", At(0, 50, 10)).AddComponent<platform::Image>().sprite.texture = large.get();
  auto target = platform::RenderTarget::Create({.width = 8, .height = 8});
  AddRaw(root(), "Target", At(20, 50, 10), nullptr).texture = target.get();
  std::uint64_t draws = 0;
  const std::vector<std::uint8_t> own = WithoutAtlas(draws);
  EXPECT_EQ(FarApart(WithAtlas(draws), own), 0u);
  EXPECT_EQ(held(), 2) << "the first pattern and the white";
}

TEST_F(UiBatchingTest, ADrawPassesBetweenTheScatteredPartsOfAJoinedDraw) {
  // Two icons through a material of their own at the left and right edges
  // join one draw; a tile of the first texture lies in the gap between
  // them, beside both: it joins the first tile's draw in front of them.
  const platform::Texture* a = Checker(0);
  const platform::Texture* b = Checker(1);
  auto material = platform::Material::Load("ui/grey_button");
  ASSERT_NE(material, nullptr);
  AddRaw(root(), "First", At(24, 4, 12), a);
  AddRaw(root(), "Left", At(2, 30, 12), b).SetMaterial(material.get());
  AddRaw(root(), "Right", At(50, 30, 12), b).SetMaterial(material.get());
  AddRaw(root(), "Middle", At(24, 30, 12), a);
  std::uint64_t draws = 0;
  const std::vector<std::uint8_t> shown = EngineFrame(draws);
  EXPECT_EQ(shown, DrawnOneByOne());
  EXPECT_EQ(draws, 2u);
}

}  // namespace
