// Mip levels made on the CPU against the ones the GL makes itself, and a
// texture uploaded with them.
#include "platform/gfx/mip_levels.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <random>

#include "gfx_test_util.h"
#include "platform/core/log.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/texture.h"
#include "platform/store/png_codec.h"
#include "support/engine_fixture.h"

namespace {

using platform::PixelImage;
using platform::Texture;

class MipLevelsTest : public testing_support::GlEngineTest {};

PixelImage Noise(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  PixelImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
  for (auto& b : image.rgba) b = static_cast<std::uint8_t>(rng());
  return image;
}

// Level `level` of a texture as the GL holds it.
std::vector<std::uint8_t> LevelOnGpu(const Texture& tex, int level, int w, int h) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex.glId(), level);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  return out;
}

struct Difference {
  int largest = 0;
  std::size_t values = 0;  // bytes that differ
  std::size_t of = 0;
};

// The CPU's levels of `image` against glGenerateMipmap's.
Difference AgainstGl(const PixelImage& image) {
  const std::vector<PixelImage> levels = platform::MipLevelsBelow(image);
  auto tex = Texture::FromImage(PixelImage(image), {.mipmaps = true});
  Difference d;
  int w = image.width, h = image.height;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
    EXPECT_EQ(levels[l].width, w);
    EXPECT_EQ(levels[l].height, h);
    const auto gl = LevelOnGpu(*tex, static_cast<int>(l) + 1, w, h);
    if (gl.size() != levels[l].rgba.size()) {
      ADD_FAILURE() << "level " << l + 1 << " has " << levels[l].rgba.size() << " bytes";
      continue;
    }
    for (std::size_t k = 0; k < gl.size(); ++k) {
      const int diff = std::abs(gl[k] - levels[l].rgba[k]);
      d.largest = std::max(d.largest, diff);
      d.values += diff != 0;
    }
    d.of += gl.size();
  }
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
  return d;
}

// Sides that halve evenly at every level give the GL's levels byte for byte.
TEST_F(MipLevelsTest, EvenSidesGiveTheGlsLevelsExactly) {
  struct Case { int w, h; };
  for (const Case c : {Case{64, 64}, Case{32, 8}, Case{1, 16}, Case{16, 1}, Case{2, 2}}) {
    const Difference d = AgainstGl(Noise(c.w, c.h, static_cast<unsigned>(c.w * 31 + c.h)));
    EXPECT_EQ(d.values, 0u) << c.w << "x" << c.h << ": largest difference " << d.largest;
  }
}

// Across odd sides the sample points fall between texels: a value may be one
// step off where a weight is within float rounding of a half, and rarely.
TEST_F(MipLevelsTest, OddSidesAreWithinOneStepOfTheGls) {
  struct Case { int w, h; };
  for (const Case c : {Case{37, 21}, Case{1080, 1331}, Case{7, 1}}) {
    const Difference d = AgainstGl(Noise(c.w, c.h, static_cast<unsigned>(c.w * 31 + c.h)));
    EXPECT_LE(d.largest, 1) << c.w << "x" << c.h;
    EXPECT_LT(d.values * 100, d.of) << c.w << "x" << c.h << ": " << d.values << " of " << d.of << " differ";
  }
}

TEST_F(MipLevelsTest, NothingBelowASingleTexelOrForBytesThatDoNotFit) {
  EXPECT_TRUE(platform::MipLevelsBelow(Noise(1, 1, 1)).empty());
  PixelImage shortOne = Noise(4, 4, 2);
  shortOne.rgba.pop_back();
  EXPECT_TRUE(platform::MipLevelsBelow(shortOne).empty());
  EXPECT_TRUE(platform::MipLevelsBelow(PixelImage{}).empty());
}

// A texture given its levels draws them: a 1x1 target samples the smallest,
// which is the CPU's mean of the image, and the image itself stays as the
// CPU pixels. A texture given levels that do not fit says so and has the GL
// make them, so it still draws whole.
TEST_F(MipLevelsTest, ATextureDrawsTheLevelsItIsGiven) {
  using namespace gfx_test;
  const PixelImage image = Noise(16, 8, 3);
  auto rt = platform::RenderTarget::Create({.width = 1, .height = 1});
  {
    std::vector<PixelImage> levels = platform::MipLevelsBelow(image);
    // A level of our own colour shows which levels are drawn.
    for (std::size_t k = 0; k < 4; ++k) levels.back().rgba[k] = k == 1 ? 255 : (k == 3 ? 255 : 0);
    std::promise<std::vector<PixelImage>> made;
    made.set_value(std::move(levels));
    auto tex = Texture::FromImage(image, made.get_future(), {.filter = platform::FilterMode::Point});
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->hasMipmaps());
    EXPECT_EQ(tex->width(), 16);
    EXPECT_EQ(tex->height(), 8);
    ASSERT_EQ(tex->bytes().size(), image.rgba.size());
    EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), tex->bytes().begin()));
    platform::Graphics::Blit(*tex, rt.get());
    EXPECT_EQ(ReadBack(*rt)[0], G);
  }
  {
    platform::log::Capture capture;
    std::vector<PixelImage> wrong = platform::MipLevelsBelow(Noise(8, 8, 4));
    std::promise<std::vector<PixelImage>> made;
    made.set_value(std::move(wrong));
    auto tex = Texture::FromImage(image, made.get_future(), {.filter = platform::FilterMode::Point});
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(capture.Has("gfx.mip_levels"));
    platform::Graphics::Blit(*tex, rt.get());
    const Color32 smallest = ReadBack(*rt)[0];
    const PixelImage mine = platform::MipLevelsBelow(image).back();
    EXPECT_EQ(smallest, (Color32{mine.rgba[0], mine.rgba[1], mine.rgba[2], mine.rgba[3]}));
  }
}

// Storage for every level is made once; an image of another size loaded
// into the texture later takes new storage and draws.
TEST_F(MipLevelsTest, ATextureGivenLevelsLoadsAnImageOfAnotherSize) {
  using namespace gfx_test;
  std::promise<std::vector<PixelImage>> made;
  const PixelImage image = Noise(4, 4, 5);
  made.set_value(platform::MipLevelsBelow(image));
  auto tex = Texture::FromImage(image, made.get_future());
  const auto png = platform::EncodePng(8, 2, std::vector<std::uint8_t>(8 * 2 * 4, 255));
  ASSERT_TRUE(png);
  ASSERT_TRUE(tex->LoadImage(*png));
  EXPECT_EQ(tex->width(), 8);
  auto rt = platform::RenderTarget::Create({.width = 1, .height = 1});
  platform::Graphics::Blit(*tex, rt.get());
  EXPECT_EQ(ReadBack(*rt)[0], W);
}

// A texture made ahead holds transparent pixels until SetImage fills it
// (again and again) with an image of its size and that image's levels, in
// one call or in its two steps; an image of another size is refused and
// changes nothing.
TEST_F(MipLevelsTest, ATextureMadeAheadTakesImagesOfItsSize) {
  using namespace gfx_test;
  auto tex = Texture::WithLevels({.width = 16, .height = 8, .filter = platform::FilterMode::Point});
  ASSERT_NE(tex, nullptr);
  EXPECT_TRUE(tex->hasMipmaps());
  EXPECT_TRUE(std::all_of(tex->bytes().begin(), tex->bytes().end(), [](std::uint8_t b) { return b == 0; }));
  auto rt = platform::RenderTarget::Create({.width = 1, .height = 1});
  for (const unsigned seed : {6u, 7u, 9u}) {
    const PixelImage image = Noise(16, 8, seed);
    const PixelImage smallest = platform::MipLevelsBelow(image).back();
    if (seed == 9) {
      ASSERT_TRUE(tex->SetBaseLevel(image));
      tex->SetLevelsBelow(platform::MipLevelsBelow(image));
    } else {
      ASSERT_TRUE(tex->SetImage(image, std::async(std::launch::async, [&] { return platform::MipLevelsBelow(image); })));
    }
    EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), tex->bytes().begin())) << seed;
    platform::Graphics::Blit(*tex, rt.get());
    EXPECT_EQ(ReadBack(*rt)[0], (Color32{smallest.rgba[0], smallest.rgba[1], smallest.rgba[2], smallest.rgba[3]}))
        << seed;
  }
  const std::vector<std::uint8_t> before(tex->bytes().begin(), tex->bytes().end());
  platform::log::Capture capture;
  EXPECT_FALSE(tex->SetImage(Noise(8, 16, 8), {}));
  EXPECT_FALSE(tex->SetBaseLevel(Noise(8, 16, 8)));
  EXPECT_TRUE(capture.Has("gfx.pixel_count"));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), tex->bytes().begin()));
  EXPECT_EQ(Texture::WithLevels({.width = 0, .height = 8}), nullptr);
}

}  // namespace
