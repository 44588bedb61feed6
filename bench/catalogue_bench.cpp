// The catalogue's start with 30 finished artworks in the store, in the real
// app at 1080x1920 (AppScene): the Main scene built from its file with
// pictures 0 to 29 stored as artwork records (generated painted pages of
// the paint layers' size), and timed from the start of the scene's first
// frame, the one in which the catalogue grid is filled, until every
// thumbnail that the catalogue's first screen shows holds its artwork, the
// GPU done with it. Which thumbnails that screen shows is found once, in a
// run that opens the catalogue. The longest frame of that time is timed as
// well: the stall a person would see.
//
// Peer: the same first-screen thumbnails made the same way with libpng's
// decoder: each record read from the store on a connection of its worker's
// own, Base64-decoded, decoded, brought down to the thumbnail's size with
// the same filter, on as many workers as the catalogue's loader uses, and
// uploaded on the main thread. The older peer, libpng on all 30 records at
// full size one after the other, is still printed beside it.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "app_scene.h"
#include "catalogue/records/image_manager.h"
#include "catalogue/thumbnail_loader.h"
#include "compare.h"
#include "libpng_decode.h"
#include "painted_page.h"
#include "platform/gfx/texture.h"
#include "platform/store/base64.h"
#include "platform/store/pixel_downscale.h"
#include "platform/store/png_codec.h"
#include "platform/ui/raw_image.h"

namespace {

constexpr int kRecords = 30;
// The paint layers' size at 1080x1920.
constexpr int kW = 1080, kH = 1331;
const std::string kContent = "Canvas/GroupImagePanel/Scroll/Viewport/Content/Item";

std::string Key(int i) { return "image_" + std::to_string(i); }

// Thirty different painted pages, their records made once.
const std::vector<std::string>& Records() {
  static const std::vector<std::string> records = [] {
    std::vector<std::string> out;
    for (int i = 0; i < kRecords; ++i) {
      bench::PageStyle style;
      style.glitter = 0.1f + 0.02f * static_cast<float>(i % 10);
      auto page = bench::PaintedPage(kW, kH, style);
      // No two records alike: a different corner pixel each.
      page[0] = static_cast<std::uint8_t>(i);
      out.push_back(platform::Base64Encode(platform::EncodePng(kW, kH, page).value()));
    }
    return out;
  }();
  return records;
}

void FillStore(platform::PreferenceStore& store) {
  for (int i = 0; i < kRecords; ++i) store.SetString(Key(i), Records()[static_cast<std::size_t>(i)]);
}

// The thumbnails of the catalogue's first screen: those whose rectangle
// meets the scroll view's when the catalogue has just opened.
std::vector<int> FirstScreen() {
  bench::AppScene app({.fill = FillStore});
  app.Tap("Canvas/MainPanel/Play");
  app.WaitFor(kContent + "0");
  app.Frames(60);
  const platform::Rect view = app.ScreenRect("Canvas/GroupImagePanel/Scroll/Viewport");
  std::vector<int> shown;
  for (int i = 0;; ++i) {
    platform::SceneObject* item = app.Find(kContent + std::to_string(i));
    if (!item) break;
    const platform::Rect r = app.ScreenRect(kContent + std::to_string(i));
    if (r.x < view.xMax() && r.xMax() > view.x && r.y < view.yMax() && r.yMax() > view.y) shown.push_back(i);
  }
  if (shown.empty()) bench::Fail("the catalogue's first screen shows no thumbnail");
  return shown;
}
std::vector<int> g_shown;

// Whether the thumbnail of picture `id` shows its stored artwork: a texture
// that is not the picture's line art, uploaded.
bool ShowsArtwork(bench::AppScene& app, int id) {
  platform::SceneObject* o = app.Find(kContent + std::to_string(id) + "/Frame/Picture");
  const auto* view = o ? o->GetComponent<platform::RawImage>() : nullptr;
  const tintora::ImageManager* images = tintora::ImageManager::instance;
  if (!view || !view->texture || !images) return false;
  return view->texture != images->coloringImage[static_cast<std::size_t>(id)].OriginImage.texture;
}

struct Start {
  double shown = 0;    // until every first-screen thumbnail shows its artwork
  double longest = 0;  // the longest frame meanwhile
};

Start CatalogueStart() {
  bench::AppScene app({.fill = FillStore, .scene = ""});
  app.engine().scenes().LoadScene("Main");
  // The scene is built at the end of this frame; the next one is its first.
  app.Frame();
  if (app.engine().scenes().active().name() != "Main") bench::Fail("the Main scene did not load");
  Start s;
  const auto t0 = bench::Clock::now();
  for (int frame = 0; frame < 2000; ++frame) {
    s.longest = std::max(s.longest, app.TimedFrame());
    bool all = true;
    for (int id : g_shown) all = all && ShowsArtwork(app, id);
    if (all) {
      s.shown = bench::Ms(bench::Clock::now() - t0);
      return s;
    }
  }
  bench::Fail("the catalogue's thumbnails did not show their artwork within 2000 frames");
}

void BM_StartShown(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(CatalogueStart().shown / 1e3);
}
void BM_StartLongestFrame(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(CatalogueStart().longest / 1e3);
}

// The same 30 records with libpng's simplified decoder into textures.
void BM_Libpng30(benchmark::State& state) {
  bench::AppScene app({.fill = FillStore, .scene = ""});
  for (auto _ : state) {
    std::vector<std::unique_ptr<platform::Texture>> textures;
    for (int i = 0; i < kRecords; ++i) {
      const auto text = app.store().FindString(Key(i));
      auto tex = text ? bench::LibpngRecordTexture(*text) : nullptr;
      if (!tex) {
        state.SkipWithError("record refused");
        return;
      }
      textures.push_back(std::move(tex));
    }
    glFinish();
  }
}

// The thumbnails' size in pixels: what a shown thumbnail's picture covers.
platform::Vec2i g_thumbnail;

void BM_LibpngShownThumbnails(benchmark::State& state) {
  bench::AppScene app({.fill = FillStore, .scene = ""});
  const int threads = tintora::ThumbnailLoader::DefaultThreads();
  for (auto _ : state) {
    std::vector<std::optional<platform::PixelImage>> made(g_shown.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
      workers.emplace_back([&] {
        std::unique_ptr<platform::PreferenceStore> connection = app.store().OpenAnotherConnection();
        for (std::size_t i; (i = next.fetch_add(1)) < g_shown.size();) {
          const auto text = connection ? connection->FindString(Key(g_shown[i])) : std::nullopt;
          auto pixels = text ? bench::LibpngRecordPixels(*text) : std::nullopt;
          if (pixels) made[i] = platform::DownscaleImage(*pixels, g_thumbnail.x, g_thumbnail.y);
        }
      });
    for (std::thread& w : workers) w.join();
    std::vector<std::unique_ptr<platform::Texture>> textures;
    for (auto& image : made) {
      if (!image || image->rgba.empty()) {
        state.SkipWithError("record refused");
        return;
      }
      textures.push_back(platform::Texture::FromImage(std::move(*image), {.keepPixels = false}));
    }
    glFinish();
  }
}

}  // namespace

int main(int argc, char** argv) {
  Records();
  g_shown = FirstScreen();
  {
    bench::AppScene app({.fill = FillStore});
    app.Tap("Canvas/MainPanel/Play");
    app.WaitFor(kContent + "0");
    const platform::Rect r = app.ScreenRect(kContent + std::to_string(g_shown.front()) + "/Frame/Picture");
    g_thumbnail = {static_cast<int>(std::ceil(r.width - 1e-3f)), static_cast<int>(std::ceil(r.height - 1e-3f))};
  }
  std::printf("catalogue_bench: thumbnails of %dx%d on %d workers\n", g_thumbnail.x, g_thumbnail.y,
              tintora::ThumbnailLoader::DefaultThreads());
  std::printf("catalogue_bench: the first screen shows %zu thumbnails\n", g_shown.size());
  using benchmark::kMillisecond;
  benchmark::RegisterBenchmark("catalogue/start_30/until_shown", BM_StartShown)->Unit(kMillisecond)->UseManualTime();
  benchmark::RegisterBenchmark("catalogue/start_30/longest_frame", BM_StartLongestFrame)
      ->Unit(kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("catalogue/start_30/libpng", BM_Libpng30)->Unit(kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("catalogue/start_30/libpng_shown_thumbnails", BM_LibpngShownThumbnails)
      ->Unit(kMillisecond)
      ->UseRealTime();
  bench::Compare("catalogue_start_30_vs_libpng", "catalogue/start_30/until_shown/manual_time",
                 "catalogue/start_30/libpng/real_time");
  bench::Compare("catalogue_start_30_vs_libpng_same_thumbnails", "catalogue/start_30/until_shown/manual_time",
                 "catalogue/start_30/libpng_shown_thumbnails/real_time");
  bench::Compare("catalogue_start_30_longest_frame_vs_libpng", "catalogue/start_30/longest_frame/manual_time",
                 "catalogue/start_30/libpng/real_time");
  return bench::RunAndCompare(argc, argv);
}
