// The stroke material's looks, drawn straight into a target the way the
// stroke step draws (row lines under a pixel projection): glitter must
// vary like glitter (flakes, sheen, a few bright sparkles) and repeat
// exactly at the same place; the pattern tiles; the edge of an outline
// keeps its darkness. Writes $TMPDIR-or-/tmp/tintora_glitter.png to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/gfx/gl.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "support/engine_fixture.h"

namespace {

using platform::Color32;

constexpr int kW = 240, kH = 80;  // three 80x80 swatches side by side

class StrokeShaderTest : public testing_support::GlEngineTest {
 protected:
  void SetUp() override {
    GlEngineTest::SetUp();
    stroke_ = platform::Material::Load("painting/stroke");
    ASSERT_NE(stroke_, nullptr);
    white_ = Solid(1, 1, {255, 255, 255, 255});
    target_ = platform::RenderTarget::Create({.width = kW, .height = kH});
  }
  static std::unique_ptr<platform::Texture> Solid(int w, int h, Color32 c) {
    auto t = platform::Texture::Create({.width = w, .height = h, .filter = platform::FilterMode::Point});
    for (Color32& p : t->pixels()) p = c;
    t->Apply();
    return t;
  }
  // Paints columns x0..x1-1 of every row with `color` in `playMode`.
  void Paint(int x0, int x1, platform::Color color, float playMode, const platform::TextureSource* outline = nullptr) {
    stroke_->SetTexture("_MaskTex", white_.get());
    stroke_->SetTexture("_OutlineTex", outline ? outline : white_.get());
    stroke_->SetVector("_From", {kW / 2.f, kH / 2.f, 0, 0});
    stroke_->SetVector("_To", {kW / 2.f, kH / 2.f, 0, 0});
    stroke_->SetVector("_Size", {kW, kH, 0, 0});
    stroke_->SetFloat("_Rad", kW * kH);
    stroke_->SetFloat("_PlayMode", playMode);
    stroke_->SetColor("_Color", color);
    platform::RenderTarget::SetActive(target_.get());
    platform::GL::PushMatrix();
    platform::GL::LoadPixelMatrix(kW, kH);
    stroke_->SetPass(0);
    platform::GL::Begin(platform::GL::Mode::Lines);
    platform::GL::Color(color);
    for (int y = 0; y < kH; ++y) {
      // A line from column a to column b covers a..b of the row below it.
      platform::GL::Vertex3(static_cast<float>(x1 - 1), static_cast<float>(y + 1), 0);
      platform::GL::Vertex3(static_cast<float>(x0), static_cast<float>(y + 1), 0);
    }
    platform::GL::End();
    platform::GL::PopMatrix();
    platform::RenderTarget::SetActive(nullptr);
  }
  std::unique_ptr<platform::Texture> Read() {
    auto t = platform::Texture::Create({.width = kW, .height = kH});
    platform::RenderTarget::SetActive(target_.get());
    t->ReadPixels({0, 0, kW, kH}, 0, 0);
    platform::RenderTarget::SetActive(nullptr);
    return t;
  }
  static float Luma(Color32 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

  std::unique_ptr<platform::Material> stroke_;
  std::unique_ptr<platform::Texture> white_;
  std::unique_ptr<platform::RenderTarget> target_;
};

TEST_F(StrokeShaderTest, GlitterHasFlakesSheenAndSparseSparklesAndRepeatsExactly) {
  const platform::Color colours[] = {{0.95f, 0.25f, 0.6f, 1}, {0.2f, 0.45f, 0.95f, 1}, {0.95f, 0.75f, 0.15f, 1}};
  for (int i = 0; i < 3; ++i) Paint(i * 80, i * 80 + 80, colours[i], 0);
  auto first = Read();
  {
    // Enlarged three times, each texel a 3x3 block, to look at.
    auto big = platform::Texture::Create({.width = kW * 3, .height = kH * 3});
    for (int y = 0; y < kH * 3; ++y)
      for (int x = 0; x < kW * 3; ++x) big->SetPixel(x, y, first->GetPixel(x / 3, y / 3));
    auto png = big->EncodeToPng();
    const char* dir = std::getenv("TMPDIR");
    std::ofstream(std::string(dir ? dir : "/tmp") + "/tintora_glitter.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  }
  for (int i = 0; i < 3; ++i) {
    const platform::Color base = colours[i];
    double sum[3] = {0, 0, 0}, lumaSum = 0, lumaSq = 0;
    int sparkle = 0, flakeSteps = 0, pairs = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = i * 80; x < i * 80 + 80; ++x) {
        const Color32 c = first->GetPixel(x, y);
        sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
        const float l = Luma(c);
        lumaSum += l, lumaSq += l * l;
        if (std::min({c.r, c.g, c.b}) > 225) ++sparkle;
        // Flakes: neighbouring 2x2 cells differ in brightness.
        if (x % 2 == 0 && y % 2 == 0 && x + 2 < i * 80 + 80) {
          ++pairs;
          if (std::abs(l - Luma(first->GetPixel(x + 2, y))) > 12) ++flakeSteps;
        }
      }
    const double n = 80.0 * kH;
    const double mean = lumaSum / n, spread = std::sqrt(lumaSq / n - mean * mean);
    SCOPED_TRACE(i);
    // The hue of the colour: its channels keep their order on average.
    const float want[3] = {base.r, base.g, base.b};
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        if (want[a] > want[b] + 0.2f) {
          EXPECT_GT(sum[a], sum[b]) << a << " vs " << b;
        }
    EXPECT_GT(spread, 18) << "flat colour is not glitter";
    EXPECT_GT(flakeSteps, pairs / 4) << "no flakes";
    EXPECT_GT(sparkle, 0) << "no sparkles";
    EXPECT_LT(sparkle, n * 0.06) << "sparkles must be sparse";
  }
  Paint(0, kW, colours[0], 0);
  Paint(0, kW, colours[0], 0);
  auto again = Read();
  for (int x = 0; x < 80; ++x)
    for (int y = 0; y < kH; ++y) ASSERT_EQ(again->GetPixel(x, y), first->GetPixel(x, y)) << x << "," << y;
}

TEST_F(StrokeShaderTest, PlainColourIsExactAndTheOutlineEdgeStaysDark) {
  // An outline layer whose left half is a light grey edge (170) and right half white.
  auto outline = Solid(kW, kH, {255, 255, 255, 255});
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW / 2; ++x) outline->SetPixel(x, y, {170, 170, 170, 255});
  outline->Apply();
  Paint(0, kW, {0, 0.5f, 1, 1}, 1, outline.get());
  auto t = Read();
  EXPECT_EQ(t->GetPixel(200, 10), (Color32{0, 128, 255, 255}));
  const Color32 edge = t->GetPixel(20, 10);
  EXPECT_EQ(edge.r, 0);
  EXPECT_NEAR(edge.g, 85, 1);
  EXPECT_NEAR(edge.b, 170, 1);
}

TEST_F(StrokeShaderTest, PatternTilesAtItsTexelSize) {
  // A 4x4 pattern: left half red, right half green.
  auto pattern = Solid(4, 4, {255, 0, 0, 255});
  for (int y = 0; y < 4; ++y)
    for (int x = 2; x < 4; ++x) pattern->SetPixel(x, y, {0, 255, 0, 255});
  pattern->Apply();
  stroke_->SetTexture("_PatterneTex", pattern.get());
  Paint(0, kW, {1, 1, 1, 1}, 4);
  auto t = Read();
  for (int x = 0; x < 16; ++x) {
    const Color32 c = t->GetPixel(x, 5);
    EXPECT_EQ(c.r, x % 4 < 2 ? 255 : 0) << x;
    EXPECT_EQ(c.g, x % 4 < 2 ? 0 : 255) << x;
  }
}

}  // namespace
