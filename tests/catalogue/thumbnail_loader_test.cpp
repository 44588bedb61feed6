// The catalogue's thumbnail loader: stored artwork and line art decoded on
// worker threads and filtered to the thumbnail's size, first jobs first,
// handed to the main thread whole.
#include "catalogue/thumbnail_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "painting/artwork_record.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/store/pixel_downscale.h"
#include "support/engine_fixture.h"

namespace {

using tintora::ThumbnailLoader;

class ThumbnailLoaderTest : public testing_support::GlEngineTest {};

platform::PixelImage Page(int w, int h, unsigned seed) {
  platform::PixelImage im{.width = w, .height = h};
  im.rgba.resize(static_cast<std::size_t>(w * h) * 4);
  std::mt19937 rng(seed);
  // Runs of one colour, as a painted page has, with some noise.
  for (std::size_t i = 0; i < im.rgba.size(); i += 4) {
    const auto v = (i / 4 / 17) % 5 == 0 ? rng() : seed * 2654435761u;
    for (int c = 0; c < 3; ++c) im.rgba[i + c] = static_cast<std::uint8_t>(v >> (8 * c));
    im.rgba[i + 3] = 255;
  }
  return im;
}

// What a thumbnail shows: the texture the catalogue makes of the decoded
// image (no CPU copy), drawn and read back.
std::vector<std::uint8_t> Shown(platform::PixelImage image) {
  const int w = image.width, h = image.height;
  auto tex = platform::Texture::FromImage(std::move(image), {.keepPixels = false});
  auto rt = platform::RenderTarget::Create({.width = w, .height = h});
  platform::Graphics::Blit(*tex, rt.get());
  auto back = platform::Texture::Create({.width = w, .height = h});
  platform::RenderTarget::SetActive(rt.get());
  back->ReadPixels({0, 0, w, h}, 0, 0);
  platform::RenderTarget::SetActive(nullptr);
  return {back->bytes().begin(), back->bytes().end()};
}

// The same record decoded first of all and last of many (one worker, so
// the order is the jobs'), and on a fixed clock's waiting path: both
// thumbnails show the same pixels, the record's own at full size and its
// filtered copy at a thumbnail's size.
TEST_F(ThumbnailLoaderTest, AThumbnailDecodedEarlyAndOneDecodedLateShowTheSamePixels) {
  const platform::PixelImage page = Page(61, 43, 3);
  const std::string record = tintora::EncodeArtworkRecord(page).value();
  for (const platform::Vec2i size : {platform::Vec2i{}, platform::Vec2i{20, 15}}) {
    SCOPED_TRACE(size.x);
    std::vector<ThumbnailLoader::Job> jobs{{.id = 0, .record = record, .size = size}};
    for (int i = 1; i <= 20; ++i)
      jobs.push_back({.id = i, .record = tintora::EncodeArtworkRecord(Page(61, 43, i + 10)).value(), .size = size});
    jobs.push_back({.id = 21, .record = record, .size = size});
    ThumbnailLoader loader(std::move(jobs), 1);
    std::vector<ThumbnailLoader::Decoded> all = loader.TakeDecodedWaitingFor(1);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().id, 0) << "the first job is decoded first";
    while (!loader.done())
      for (auto& d : loader.TakeDecodedWaitingFor(loader.size())) all.push_back(std::move(d));
    ASSERT_EQ(all.size(), 22u);
    std::vector<std::uint8_t> early, late;
    for (auto& d : all) {
      ASSERT_TRUE(d.image) << d.id;
      if (d.id == 0) early = Shown(std::move(*d.image));
      if (d.id == 21) late = Shown(std::move(*d.image));
    }
    const platform::PixelImage want = size.x ? platform::DownscaleImage(page, size.x, size.y) : page;
    EXPECT_EQ(early, want.rgba);
    EXPECT_EQ(late, early);
  }
}

// Line art (pixels from a decoder rather than a record) is filtered down to
// the size asked for, one side at a time, and never enlarged; jobs queued
// later come after the others, numbered on from them.
TEST_F(ThumbnailLoaderTest, PixelsFromADecoderAreFilteredToTheThumbnailSize) {
  const platform::PixelImage art = Page(90, 120, 7);
  ThumbnailLoader loader({{.id = 3, .decode = [art] { return std::optional(art); }, .size = {30, 200}}}, 2);
  EXPECT_EQ(loader.Add({{.id = 8, .decode = [] { return std::optional<platform::PixelImage>(); }, .size = {30, 40}},
                        {.id = 9, .record = tintora::EncodeArtworkRecord(art).value(), .size = {45, 60}}}),
            1u);
  std::vector<ThumbnailLoader::Decoded> all;
  while (!loader.done())
    for (auto& d : loader.TakeDecodedWaitingFor(loader.size())) all.push_back(std::move(d));
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.job < b.job; });
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].id, 3);
  ASSERT_TRUE(all[0].image);
  EXPECT_EQ(all[0].image->rgba, platform::DownscaleImage(art, 30, 120).rgba);
  EXPECT_EQ(all[1].id, 8);
  EXPECT_FALSE(all[1].image) << "a decoder that fails gives no image";
  EXPECT_EQ(all[2].job, 2u);
  ASSERT_TRUE(all[2].image);
  EXPECT_EQ(all[2].image->rgba, platform::DownscaleImage(art, 45, 60).rgba);
}

// A refused record comes back without an image; every job comes back once;
// a loader destroyed with work left stops without waiting for all of it.
TEST_F(ThumbnailLoaderTest, RefusedRecordsComeBackEmptyAndEachJobOnce) {
  const std::string good = tintora::EncodeArtworkRecord(Page(8, 8, 1)).value();
  ThumbnailLoader loader({{.id = 4, .record = "not base64 !"}, {.id = 5, .record = good}, {.id = 6, .record = ""}}, 3);
  std::vector<int> seen;
  while (!loader.done())
    for (auto& d : loader.TakeDecoded()) {
      seen.push_back(d.id);
      EXPECT_EQ(d.image.has_value(), d.id == 5) << d.id;
    }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<int>{4, 5, 6}));
  EXPECT_TRUE(loader.TakeDecoded().empty());

  std::vector<ThumbnailLoader::Job> many;
  for (int i = 0; i < 200; ++i) many.push_back({.id = i, .record = good});
  { ThumbnailLoader stopped(std::move(many), 2); }
}

}  // namespace
