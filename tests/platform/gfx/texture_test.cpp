#include "platform/gfx/texture.h"

#include <gtest/gtest.h>
#include <spng.h>

#include <cstring>
#include <random>

#include "gfx_test_util.h"
#include "platform/core/log.h"
#include "platform/gfx/graphics.h"
#include "platform/store/png_codec.h"
#include "support/engine_fixture.h"

namespace {

using namespace gfx_test;
using platform::RenderTarget;
using platform::Texture;

class TextureTest : public testing_support::GlEngineTest {};

std::vector<Color32> Noise(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Color32> px(static_cast<std::size_t>(w * h));
  for (auto& p : px) {
    const auto v = rng();
    p = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
         static_cast<std::uint8_t>(v >> 24)};
  }
  return px;
}

// Upload, draw into a target, read back: every byte survives, for odd sizes
// and both filters (the full-target pass samples texel centres).
TEST_F(TextureTest, UploadAndReadBackArePixelExact) {
  struct Case { int w, h; platform::FilterMode filter; };
  for (const Case c : {Case{7, 5, platform::FilterMode::Point}, Case{64, 33, platform::FilterMode::Bilinear},
                       Case{1, 1, platform::FilterMode::Bilinear}}) {
    const auto px = Noise(c.w, c.h, static_cast<unsigned>(c.w * 100 + c.h));
    auto tex = TextureOf(c.w, c.h, px, c.filter);
    auto rt = RenderTarget::Create({.width = c.w, .height = c.h});
    platform::Graphics::Blit(*tex, rt.get());
    EXPECT_EQ(ReadBack(*rt), px) << c.w << "x" << c.h;
  }
}

// A texture without a CPU copy, and one whose pixels are decoded on first
// use (prefetched or not), draw exactly the pixels of an ordinary one; a
// deferred decode that fails leaves it transparent.
TEST_F(TextureTest, GpuOnlyAndDeferredTexturesDrawTheSamePixels) {
  const int w = 37, h = 21;
  const auto px = Noise(w, h, 7);
  auto image = [&] {
    platform::PixelImage im{.width = w, .height = h};
    im.rgba.resize(px.size() * 4);
    std::memcpy(im.rgba.data(), px.data(), im.rgba.size());
    return im;
  };
  auto drawn = [&](const Texture& tex) {
    auto rt = RenderTarget::Create({.width = w, .height = h});
    platform::Graphics::Blit(tex, rt.get());
    return ReadBack(*rt);
  };
  auto gpuOnly = Texture::FromImage(image(), {.keepPixels = false});
  ASSERT_NE(gpuOnly, nullptr);
  EXPECT_TRUE(gpuOnly->pixels().empty());
  EXPECT_FALSE(gpuOnly->keepsPixels());
  EXPECT_EQ(drawn(*gpuOnly), px);

  int decodes = 0;
  for (const bool prefetch : {false, true}) {
    auto deferred = Texture::Deferred(w, h, [&] {
      ++decodes;
      return std::optional<platform::PixelImage>(image());
    });
    ASSERT_NE(deferred, nullptr);
    EXPECT_FALSE(deferred->uploaded());
    if (prefetch) deferred->Prefetch();
    EXPECT_EQ(drawn(*deferred), px) << prefetch;
    EXPECT_TRUE(deferred->uploaded());
    EXPECT_EQ(drawn(*deferred), px) << "drawn again";
  }
  EXPECT_EQ(decodes, 2) << "one decode a texture";

  platform::log::Capture log;
  auto broken = Texture::Deferred(w, h, [] { return std::optional<platform::PixelImage>(); });
  EXPECT_EQ(drawn(*broken), std::vector<Color32>(px.size(), T));
  EXPECT_TRUE(log.Has("gfx.deferred_decode"));
  EXPECT_EQ(Texture::Deferred(0, h, [] { return std::optional<platform::PixelImage>(); }), nullptr);
}

// An uploaded deferred texture that is unloaded is deferred again: it keeps
// its size, sampling and count, gives its pixel source on, decodes anew at
// its next use (or prefetch) and draws the same pixels. Unloading anything
// else changes nothing.
TEST_F(TextureTest, AnUnloadedDeferredTextureDecodesAgainAndDrawsTheSame) {
  const int w = 29, h = 17;
  const auto px = Noise(w, h, 11);
  int decodes = 0;
  auto deferred = Texture::Deferred(w, h, [&] {
    ++decodes;
    platform::PixelImage im{.width = w, .height = h};
    im.rgba.resize(px.size() * 4);
    std::memcpy(im.rgba.data(), px.data(), im.rgba.size());
    return std::optional<platform::PixelImage>(std::move(im));
  }, {.filter = platform::FilterMode::Point});
  auto drawn = [&](const Texture& tex) {
    auto rt = RenderTarget::Create({.width = w, .height = h});
    platform::Graphics::Blit(tex, rt.get());
    return ReadBack(*rt);
  };
  ASSERT_TRUE(deferred->PixelSource());
  EXPECT_EQ(drawn(*deferred), px);
  const int live = Texture::LiveCount();
  for (const bool prefetch : {false, true}) {
    deferred->Unload();
    EXPECT_FALSE(deferred->uploaded()) << prefetch;
    EXPECT_EQ(deferred->width(), w);
    if (prefetch) deferred->Prefetch();
    EXPECT_EQ(drawn(*deferred), px) << prefetch;
    EXPECT_TRUE(deferred->uploaded());
  }
  EXPECT_EQ(decodes, 3);
  EXPECT_EQ(Texture::LiveCount(), live);
  // A source copy runs anywhere and gives the same image.
  auto copy = deferred->PixelSource()();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->rgba.size(), px.size() * 4);

  auto plain = TextureOf(w, h, px, platform::FilterMode::Point);
  EXPECT_FALSE(plain->PixelSource());
  plain->Unload();
  EXPECT_TRUE(plain->uploaded());
  EXPECT_EQ(drawn(*plain), px);
}

TEST_F(TextureTest, SetAndGetPixelUseBottomRowFirstAndIgnoreOutside) {
  auto tex = Texture::Create({.width = 3, .height = 2});
  tex->SetPixel(0, 0, R);   // bottom-left
  tex->SetPixel(2, 1, B);   // top-right
  tex->SetPixel(3, 0, G);   // outside: ignored
  tex->SetPixel(-1, 1, G);
  EXPECT_EQ(tex->pixels()[0], R);
  EXPECT_EQ(tex->pixels()[5], B);
  EXPECT_EQ(tex->GetPixel(2, 1), B);
  EXPECT_EQ(tex->GetPixel(5, 5), T);
  platform::log::Capture capture;
  EXPECT_FALSE(tex->SetPixels(std::vector<Color32>(5)));
  EXPECT_TRUE(capture.Has("gfx.pixel_count"));
  EXPECT_EQ(tex->GetPixel(0, 0), R);
}

// A quad drawn in the upper rows of a target lands in the upper rows of the
// read-back array: GL, the target and the CPU pixels agree on bottom-up.
TEST_F(TextureTest, ReadPixelsKeepsBottomUpOrderAndClipsToBothSides) {
  auto rt = RenderTarget::Create({.width = 4, .height = 4});
  RenderTarget::SetActive(rt.get());
  platform::Graphics::Clear(platform::Color::Black());
  platform::Graphics::DrawQuad({.corners = {{{1, 2}, {1, 4}, {3, 4}, {3, 2}}}, .color = {1, 0, 0, 1}});
  auto tex = Texture::Create({.width = 4, .height = 4});
  tex->ReadPixels({0, 0, 4, 4}, 0, 0);
  EXPECT_EQ(Show({tex->pixels().begin(), tex->pixels().end()}, 4, 4), Show(Grid({"KRRK", "KRRK", "KKKK", "KKKK"}), 4, 4));

  // A source rectangle hanging off the target and a destination hanging off
  // the texture: only the overlap is copied.
  auto small = TextureOf(3, 3, Grid({"GGG", "GGG", "GGG"}));
  small->ReadPixels({2, 2, 5, 5}, 1, 1);  // target pixels (2..3, 2..3) to (1..2, 1..2)
  EXPECT_EQ(Show({small->pixels().begin(), small->pixels().end()}, 3, 3), Show(Grid({"GRK", "GRK", "GGG"}), 3, 3));
  RenderTarget::SetActive(nullptr);
}

// The PNG file holds the top row first (read here with libspng directly),
// and decoding it into a texture gives back the same bottom-up pixels.
TEST_F(TextureTest, PngRoundTripAndTopRowFirstInTheFile) {
  const auto px = Grid({"RRG", "BWK", "..Y"});
  auto tex = TextureOf(3, 3, px);
  auto png = tex->EncodeToPng();
  ASSERT_TRUE(png);

  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png->data(), png->size());
  std::vector<std::uint8_t> raw(3 * 3 * 4);
  ASSERT_EQ(spng_decode_image(ctx, raw.data(), raw.size(), SPNG_FMT_RGBA8, 0), 0);
  spng_ctx_free(ctx);
  EXPECT_EQ((Color32{raw[0], raw[1], raw[2], raw[3]}), R);            // first pixel of the file: top-left
  EXPECT_EQ((Color32{raw[24], raw[25], raw[26], raw[27]}), T);        // first pixel of the last row: bottom-left

  auto loaded = Texture::Create({.width = 1, .height = 1});
  ASSERT_TRUE(loaded->LoadImage(*png));
  EXPECT_EQ(loaded->width(), 3);
  EXPECT_EQ(loaded->height(), 3);
  EXPECT_EQ(std::vector<Color32>(loaded->pixels().begin(), loaded->pixels().end()), px);
  // ... and it was uploaded at the new size.
  auto rt = RenderTarget::Create({.width = 3, .height = 3});
  platform::Graphics::Blit(*loaded, rt.get());
  EXPECT_EQ(ReadBack(*rt), px);
}

std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = ~0u;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  const std::uint32_t crc = Crc(png.data() + 12, 17);  // "IHDR" and its 13 bytes
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return png;
}

// Refused files leave size, pixels and GPU copy as they were.
TEST_F(TextureTest, RefusedPngLeavesTheTextureUnchanged) {
  auto good = TextureOf(2, 2, Grid({"RG", "BW"}))->EncodeToPng().value();
  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<std::uint8_t> badCrc = good;
  badCrc[good.size() - 20] ^= 0xFF;
  const struct Case { const char* what; std::vector<std::uint8_t> bytes; } cases[] = {
      {"huge sides", WithSize(good, 20000, 20000)},
      {"over the pixel budget", WithSize(good, 8192, 8000)},
      {"zero size", WithSize(good, 0, 2)},
      {"truncated", truncated},
      {"bad crc", badCrc},
      {"not png", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
      {"empty", {}},
  };
  const auto before = Grid({"YK", "KY"});
  auto tex = TextureOf(2, 2, before);
  auto rt = RenderTarget::Create({.width = 2, .height = 2});
  for (const Case& c : cases) {
    platform::log::Capture capture;
    EXPECT_FALSE(tex->LoadImage(c.bytes)) << c.what;
    EXPECT_EQ(tex->width(), 2) << c.what;
    EXPECT_EQ(tex->height(), 2) << c.what;
    EXPECT_EQ(std::vector<Color32>(tex->pixels().begin(), tex->pixels().end()), before) << c.what;
    platform::Graphics::Blit(*tex, rt.get());
    EXPECT_EQ(ReadBack(*rt), before) << c.what;
  }
}

TEST_F(TextureTest, MipmappedTextureRegeneratesLevelsOnApply) {
  // A 4x4 texture drawn into a 1x1 target samples its smallest level, which
  // must follow the pixels of the last Apply.
  auto tex = Texture::Create({.width = 4, .height = 4, .mipmaps = true, .filter = platform::FilterMode::Point});
  auto rt = RenderTarget::Create({.width = 1, .height = 1});
  for (Color32 c : {R, B}) {
    for (auto& p : tex->pixels()) p = c;
    tex->Apply();
    platform::Graphics::Blit(*tex, rt.get());
    EXPECT_EQ(ReadBack(*rt)[0], c);
  }
}

TEST_F(TextureTest, BadSizesAreRefusedAndLiveCountReturnsToBaseline) {
  const int base = Texture::LiveCount();
  {
    platform::log::Capture capture;
    EXPECT_EQ(Texture::Create({.width = 0, .height = 4}), nullptr);
    EXPECT_EQ(Texture::Create({.width = 4, .height = Texture::kMaxSide + 1}), nullptr);
    EXPECT_TRUE(capture.Has("gfx.texture_size"));
    auto a = Texture::Create({.width = 4, .height = 4});
    auto b = Texture::Create({.width = 8, .height = 8});
    EXPECT_EQ(Texture::LiveCount(), base + 2);
  }
  EXPECT_EQ(Texture::LiveCount(), base);
}

}  // namespace
