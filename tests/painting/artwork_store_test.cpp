// Finishing a picture and opening it again: the artwork record written by
// Valide (key, padded Base64 of an upright PNG that other decoders read),
// finishing into a store that cannot write, records of another size, and
// records that must open the picture blank.
#include <gtest/gtest.h>
#include <spng.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <thread>

#include "paint_fixture.h"
#include "painting/texture_store.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/ui/raw_image.h"
#include "support/draw_manager_access.h"
#include "support/failing_vfs.h"
#include "support/temp_dir.h"

namespace paint_test {
namespace {

using platform::Color32;

constexpr platform::Color kRed{1, 0, 0, 1};

// Top-first RGBA rows as libspng decodes them, with the size.
struct Decoded {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
};
Decoded DecodeWithSpng(const std::vector<std::uint8_t>& png) {
  Decoded d;
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, png.data(), png.size());
  spng_ihdr ihdr{};
  if (spng_get_ihdr(ctx, &ihdr) == 0) {
    std::size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    d.rgba.resize(size);
    if (spng_decode_image(ctx, d.rgba.data(), size, SPNG_FMT_RGBA8, 0) == 0) {
      d.w = static_cast<int>(ihdr.width);
      d.h = static_cast<int>(ihdr.height);
    }
  }
  spng_ctx_free(ctx);
  return d;
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// A real PNG whose header (with a correct CRC) claims width x height.
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height) {
  platform::PixelImage img{4, 4, std::vector<std::uint8_t>(64, 200)};
  auto png = *platform::EncodePng(img);
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  put(16, width);  // IHDR data starts after signature (8), length (4) and type (4)
  put(20, height);
  put(29, Crc32(&png[12], 17));
  return png;
}

long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

class ArtworkStoreTest : public PaintTest {};

// On the real clock the record is encoded off the main loop: the finished
// picture shows in the frame after the finish (the finish's own frame only
// reads it back), but the panel says it was kept, the sound plays and the
// thumbnail changes only once the record is in the store; leaving the paint
// screen meanwhile, even in the finish's own frame, still shows and stores
// it. The panel shows the artwork that is stored.
TEST_F(ArtworkStoreTest, OnTheRealClockNothingIsShownAsKeptBeforeItIs) {
  platform::SceneObject& thumb = scene().CreateObject("Thumbnail");
  game_->Select(5, &thumb.AddComponent<platform::RawImage>());
  const platform::RawImage& thumbnail = *thumb.GetComponent<platform::RawImage>();
  platform::SceneObject& sharePanel = scene().CreateObject("SharePanel");
  sharePanel.SetActive(false);
  platform::SceneObject& title = sharePanel.AddChild("Title");
  dm().SharePanel = &sharePanel;
  dm().FinishedTitle = &title;
  dm().Fill();
  dm().ColorMode(true);
  dm().SetColor(kRed);
  Down({50, 40});
  Up({50, 40});
  engine().clock().SetFixedStep(std::nullopt);

  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "leaving at once" : "staying");
    store_->DeleteKey("image_5");
    ClearSounds();
    // Staying, the record's write is held up (its connection taken by
    // another thread) until the frames have shown the panel.
    std::promise<void> holding, release;
    std::thread holder;
    if (!leave) {
      holder = std::thread([&] {
        store_->WithWorkerConnection([&](platform::PreferenceStore&) {
          holding.set_value();
          release.get_future().wait();
        });
      });
      holding.get_future().wait();
    }
    dm().Valide();
    EXPECT_TRUE(dm().finishing());
    EXPECT_FALSE(sharePanel.activeSelf()) << "shown from the next frame";
    if (leave) {
      panel_->SetActive(false);
      EXPECT_FALSE(dm().finishing());
      EXPECT_TRUE(sharePanel.activeSelf()) << "shown on the way out";
      EXPECT_TRUE(store_->FindString("image_5")) << "stored on the way out";
      panel_->SetActive(true);
      dm().Play();
      sharePanel.SetActive(false);
      continue;
    }
    Frames(1);
    EXPECT_TRUE(sharePanel.activeSelf());
    Frames(2);
    EXPECT_FALSE(title.activeSelf()) << "not kept yet";
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(thumbnail.texture, nullptr);
    EXPECT_FALSE(store_->FindString("image_5"));
    release.set_value();
    holder.join();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (dm().finishing() && std::chrono::steady_clock::now() < until) Frames(1);
    ASSERT_FALSE(dm().finishing());
    const auto record = store_->FindString("image_5");
    const auto png = record ? platform::Base64Decode(*record) : std::nullopt;
    const auto stored = png ? platform::DecodePng(*png) : std::nullopt;
    ASSERT_TRUE(stored);
    const auto shown = dm().ShareTexture()->bytes();
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), stored->rgba.begin(), stored->rgba.end()));
    EXPECT_TRUE(title.activeSelf());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"share_your_art"}));
    EXPECT_NE(thumbnail.texture, nullptr);
    sharePanel.SetActive(false);
  }
}

TEST_F(ArtworkStoreTest, ValideStoresAnUprightPaddedRecordUnderThePictureKey) {
  store_->SetString("image_17", "kept");
  platform::SceneObject& thumb = scene().CreateObject("Thumbnail");
  game_->Select(5, &thumb.AddComponent<platform::RawImage>());
  platform::SceneObject& sharePanel = scene().CreateObject("SharePanel");
  sharePanel.SetActive(false);
  auto& preview = scene().CreateObject("Preview").AddComponent<platform::RawImage>();
  dm().SharePanel = &sharePanel;
  dm().ShareRawimage = &preview;

  dm().Fill();
  dm().ColorMode(true);
  dm().SetColor(kRed);
  Down({50, 40});  // RightHigh: red in the top-right of the picture
  Up({50, 40});
  ClearSounds();
  dm().Valide();

  EXPECT_EQ(sounds(), (std::vector<std::string>{"share_your_art"}));
  ASSERT_NE(dm().ShareTexture(), nullptr);
  EXPECT_EQ(preview.texture, dm().ShareTexture());
  EXPECT_TRUE(sharePanel.activeSelf());
  ASSERT_NE(thumb.GetComponent<platform::RawImage>()->texture, nullptr);
  EXPECT_EQ(store_->FindString("image_17"), "kept");

  const auto record = store_->FindString("image_5");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->size() % 4, 0u);
  EXPECT_EQ(record->find('\n'), std::string::npos);

  // The system's base64 tool decodes it to the same PNG.
  testing_support::TempDir tmp;
  { std::ofstream(tmp / "record.txt") << *record; }
  const std::string cmd = "/usr/bin/base64 -d '" + (tmp / "record.txt").string() + "' > '" + (tmp / "art.png").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const auto png = ReadAll(tmp / "art.png");
  EXPECT_EQ(png, *platform::Base64Decode(*record));

  // libspng reads it top row first: the red region is near the top.
  const Decoded d = DecodeWithSpng(png);
  ASSERT_EQ(d.w, kW);
  ASSERT_EQ(d.h, kH);
  auto at = [&](int x, int rowFromTop) { return &d.rgba[static_cast<std::size_t>((rowFromTop * kW + x) * 4)]; };
  EXPECT_EQ(at(50, kH - 1 - 40)[0], 255);  // texel row 40 is PNG row 7
  EXPECT_EQ(at(50, kH - 1 - 40)[1], 0);
  EXPECT_EQ(at(50, kH - 1 - 10)[1], 255);  // RightLow stayed white
  EXPECT_EQ(at(0, 0)[0], 0);               // the frame, opaque black
  EXPECT_EQ(at(0, 0)[3], 255);
}

// Finishing when the store cannot write the record (a data folder that
// turned read-only, a full disk: injected by a VFS that fails every write;
// or no store at all): the share panel says that the picture was not kept
// instead of "Well done!", the paint stays on the page, nothing is stored,
// the thumbnail keeps what is stored, and no "Share your art!" is heard.
// Once the store writes again, trying again keeps it.
TEST_F(ArtworkStoreTest, FinishingIntoAStoreThatCannotWriteSaysSoAndCanBeTriedAgain) {
  reliability::FailingVfs vfs;  // before the store, whose connection goes through it
  testing_support::TempDir dir;
  auto store = platform::PreferenceStore::Open(dir / "prefs.db");
  ASSERT_TRUE(store);
  tintora::TextureStore::SetStore(store.get());
  platform::SceneObject& thumb = scene().CreateObject("Thumbnail");
  game_->Select(5, &thumb.AddComponent<platform::RawImage>());
  platform::SceneObject& sharePanel = scene().CreateObject("SharePanel");
  sharePanel.SetActive(false);
  platform::SceneObject& title = sharePanel.AddChild("Title");
  platform::SceneObject& notKept = sharePanel.AddChild("NotKept");
  notKept.SetActive(false);
  dm().SharePanel = &sharePanel;
  dm().FinishedTitle = &title;
  dm().NotKeptNotice = &notKept;
  const platform::RawImage& thumbnail = *thumb.GetComponent<platform::RawImage>();

  dm().Fill();
  dm().ColorMode(true);
  dm().SetColor(kRed);
  Down({50, 40});
  Up({50, 40});
  const auto painted = PaintPixels();

  struct Case {
    const char* name;
    int code;  // SQLITE_OK: no store
  };
  for (const Case c : {Case{"read-only", SQLITE_READONLY}, Case{"full", SQLITE_FULL}, Case{"no store", SQLITE_OK}}) {
    SCOPED_TRACE(c.name);
    if (c.code == SQLITE_OK) tintora::TextureStore::SetStore(nullptr);
    vfs.Fail(c.code);
    ClearSounds();
    platform::log::Capture log;
    dm().Valide();
    vfs.Fail(SQLITE_OK);
    tintora::TextureStore::SetStore(store.get());
    EXPECT_TRUE(sharePanel.activeSelf());
    EXPECT_FALSE(title.activeSelf()) << "no \"Well done!\"";
    EXPECT_TRUE(notKept.activeSelf());
    EXPECT_TRUE(log.Has("artwork.not_kept"));
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(PaintPixels(), painted) << "the paint stays on the page";
    EXPECT_EQ(thumbnail.texture, nullptr);
    EXPECT_FALSE(store->FindString("image_5"));
    sharePanel.SetActive(false);  // closed
  }

  ClearSounds();
  dm().Valide();  // tried again, the store writes once more
  EXPECT_TRUE(title.activeSelf());
  EXPECT_FALSE(notKept.activeSelf());
  EXPECT_EQ(sounds(), (std::vector<std::string>{"share_your_art"}));
  EXPECT_NE(thumbnail.texture, nullptr);
  ASSERT_TRUE(store->FindString("image_5"));
  EXPECT_NE(tintora::TextureStore::ReadTextureFromStore("image_5"), nullptr);
  tintora::TextureStore::SetStore(store_.get());
}

// A finish a while after the paint screen shows fills the texture made
// ahead for it (its storage paid for outside the finish), with the same
// artwork and record as a finish made on the spot. The next one is made
// once a finish has settled, and not in a frame with a finger on the page.
TEST_F(ArtworkStoreTest, AFinishFillsTheTextureMadeAheadWithTheSameArtwork) {
  using Access = tintora::DrawManagerTestAccess;
  const int settle = static_cast<int>(tintora::DrawManager::kPrepareFinishDelay / testing_support::kFrame) + 2;
  const int retry = static_cast<int>(tintora::DrawManager::kPrepareFinishRetry / testing_support::kFrame) + 2;
  auto stored = [&] {
    const auto record = store_->FindString("image_5");
    const auto png = record ? platform::Base64Decode(*record) : std::nullopt;
    const auto image = png ? platform::DecodePng(*png) : std::nullopt;
    return image ? image->rgba : std::vector<std::uint8_t>{};
  };
  auto shown = [&] {
    const auto bytes = dm().ShareTexture()->bytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  };
  dm().Fill();
  dm().ColorMode(true);
  dm().SetColor(kRed);
  Down({50, 40});
  Up({50, 40});
  dm().Valide();
  dm().Valide();  // at once: nothing made ahead yet
  const std::vector<std::uint8_t> onTheSpot = shown();
  ASSERT_EQ(onTheSpot, stored());

  Down({50, 40});  // the same red on red: the page stays as it is
  Frames(settle);
  EXPECT_EQ(Access::NextShareTexture(dm()), nullptr) << "not made under a finger";
  Up({50, 40});
  Frames(retry);
  const platform::Texture* ahead = Access::NextShareTexture(dm());
  ASSERT_NE(ahead, nullptr);
  EXPECT_TRUE(ahead->hasMipmaps());

  dm().Valide();
  EXPECT_EQ(dm().ShareTexture(), ahead);
  EXPECT_EQ(Access::NextShareTexture(dm()), nullptr);
  EXPECT_EQ(shown(), onTheSpot);
  EXPECT_EQ(stored(), onTheSpot);
  Frames(settle);
  EXPECT_NE(Access::NextShareTexture(dm()), nullptr) << "made again after the finish";
}

TEST_F(ArtworkStoreTest, AFinishedPictureReopensAsItWasFinished) {
  PlainBrush(kRed, 4);
  Down({10, 10});
  Move({30, 30});
  Up({30, 30});
  dm().Valide();
  const std::vector<Color32> finished(dm().ShareTexture()->pixels().begin(), dm().ShareTexture()->pixels().end());
  dm().Clear();
  ASSERT_EQ(ChangedPixels(), 0);
  dm().Play();
  const auto reopened = PaintPixels();
  ASSERT_EQ(reopened.size(), finished.size());
  for (std::size_t i = 0; i < finished.size(); ++i) {
    ASSERT_EQ(reopened[i].r, finished[i].r) << i;
    ASSERT_EQ(reopened[i].g, finished[i].g) << i;
    ASSERT_EQ(reopened[i].b, finished[i].b) << i;
  }
}

TEST_F(ArtworkStoreTest, ARecordOfAnotherSizeIsScaledToThePaintLayer) {
  // 32x24: red top half, blue bottom half (bottom row first).
  platform::PixelImage img{32, 24, {}};
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x)
      for (std::uint8_t v : y >= 12 ? std::array<std::uint8_t, 4>{255, 0, 0, 255} : std::array<std::uint8_t, 4>{0, 0, 255, 255})
        img.rgba.push_back(v);
  store_->SetString("image_5", platform::Base64Encode(*platform::EncodePng(img)));
  dm().Play();
  const auto px = PaintPixels();
  EXPECT_EQ(px[40 * kW + 10], (Color32{255, 0, 0, 255}));
  EXPECT_EQ(px[5 * kW + 60], (Color32{0, 0, 255, 255}));
}

// Records that must open the picture blank, with the outline copy as the
// paint layer, and without a large allocation.
TEST_F(ArtworkStoreTest, BadRecordsOpenThePictureBlank) {
  const std::vector<std::uint8_t> notPng{'h', 'e', 'l', 'l', 'o', '!'};
  struct Case {
    const char* name;
    std::string record;
    const char* logId;  // nullptr: none expected
  };
  const Case cases[] = {
      {"empty", "", "artwork.empty"},
      {"not Base64", "iVBORw0K!!not*base64", "artwork.not_base64"},
      {"unpadded", platform::Base64Encode(notPng).substr(0, 7), "artwork.not_base64"},
      {"not a PNG", platform::Base64Encode(notPng), "artwork.not_png"},
      {"huge dimensions", platform::Base64Encode(PngClaiming(100000, 100000)), "png.too_large"},
      {"over the pixel limit", platform::Base64Encode(PngClaiming(8000, 8000)), "png.too_large"},
  };
  for (const Case& c : cases) {
    PlainBrush(kRed, 4);
    Down({10, 10});
    Up({10, 10});
    ASSERT_GT(ChangedPixels(), 0) << c.name;
    store_->SetString("image_5", c.record);
    const long rssBefore = PeakRssKb();
    platform::log::Capture log;
    dm().Play();
    EXPECT_EQ(ChangedPixels(), 0) << c.name;
    if (c.logId) {
      EXPECT_TRUE(log.Has(c.logId)) << c.name;
    }
    EXPECT_LT(PeakRssKb() - rssBefore, 64 * 1024) << c.name << ": memory stays bounded";
    EXPECT_EQ(tintora::TextureStore::ReadTextureFromStore("image_5"), nullptr) << c.name;
  }
}

}  // namespace
}  // namespace paint_test
