// Artwork records on a headless GL engine (llvmpipe here), at 1080x1500.
//
// Finishing's steps outside the app: the layers drawn into a render target
// (one full-target pass), read back into a texture, PNG-encoded (in strips
// on every hardware thread, as finishing does), Base64-encoded and written
// to the preference store, until durable; two
// different pages in turn, so that each write changes the stored value;
// held against libpng's default-level encode of the same pixels alone.
// (paint_bench times finishing in the app itself.)
//
// Decoding 30 artwork records: read from the preference store,
// Base64-decoded and loaded into textures (Texture::LoadImage: PNG decode and
// upload) one after the other, until the GPU has them (glFinish); held
// against the same with libpng's decoder in place of ours, and against the
// floor, a memcpy of the 30 pixel arrays. The steps of one record are timed
// alone as well. (catalogue_bench times the catalogue's start in the app.)
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compare.h"
#include "libpng_decode.h"
#include "libpng_encode.h"
#include "temp_folder.h"
#include "painted_page.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/store/png_strip_encoder.h"
#include "platform/store/preference_store.h"

namespace {

constexpr int kW = 1080, kH = 1500;
constexpr int kRecords = 30;

using bench::TempFolder;

std::string Key(int i) { return "image_" + std::to_string(i); }

struct Setup {
  platform::Engine engine{
      {.window = platform::WindowDesc{.width = 64, .height = 64, .headless = true, .resizable = false}}};
  TempFolder dir;
  std::unique_ptr<platform::PreferenceStore> store = platform::PreferenceStore::Open(dir.path / "prefs.db");
  std::vector<std::uint8_t> page = bench::PaintedPage(kW, kH);
  std::vector<std::uint8_t> top_down = bench::TopRowFirst(page, kW, kH);
  std::unique_ptr<platform::Texture> layers = platform::Texture::Create({.width = kW, .height = kH});
  std::unique_ptr<platform::Texture> otherLayers = platform::Texture::Create({.width = kW, .height = kH});
  std::unique_ptr<platform::RenderTarget> target = platform::RenderTarget::Create({.width = kW, .height = kH});
  std::string record;

  Setup() {
    std::memcpy(layers->pixels().data(), page.data(), page.size());
    layers->Apply();
    const auto other = bench::PaintedPage(kW, kH, bench::PageStyle{.glitter = 0.3f});
    std::memcpy(otherLayers->pixels().data(), other.data(), other.size());
    otherLayers->Apply();
    record = platform::Base64Encode(platform::EncodePng(kW, kH, page).value());
    for (int i = 1; i <= kRecords; ++i) store->SetString(Key(i), record);
    glFinish();
  }
};
Setup* g = nullptr;

// [SECTION] Finishing

void BM_Finish(benchmark::State& state) {
  auto readback = platform::Texture::Create({.width = kW, .height = kH});
  bool other = false;
  for (auto _ : state) {
    other = !other;
    platform::Graphics::Blit(other ? *g->otherLayers : *g->layers, g->target.get());
    platform::RenderTarget::SetActive(g->target.get());
    readback->ReadPixels({0, 0, kW, kH}, 0, 0);
    platform::RenderTarget::SetActive(nullptr);
    // The record as finishing writes it: the strip encoder over every core.
    const auto png = platform::EncodePngStrips(kW, kH, readback->bytes());
    const std::string text = platform::Base64Encode(*png);
    if (!g->store->SetString("image_finish", text)) state.SkipWithError("SetString failed");
  }
}

void BM_LibpngEncodeDefault(benchmark::State& state) {
  const auto rows = bench::PngRows(g->top_down.data(), kW, kH, true);
  for (auto _ : state) {
    const auto out = bench::LibpngEncode(rows, kW, kH);
    benchmark::DoNotOptimize(out.data());
  }
}

// [SECTION] Catalogue start

void BM_CatalogueStartOurs(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<platform::Texture>> textures;
    for (int i = 1; i <= kRecords; ++i) {
      const auto text = g->store->FindString(Key(i));
      const auto bytes = platform::Base64Decode(*text);
      auto tex = platform::Texture::Create({.width = 1, .height = 1});
      if (!bytes || !tex->LoadImage(*bytes)) state.SkipWithError("record refused");
      textures.push_back(std::move(tex));
    }
    glFinish();
  }
}

// The same start with libpng's simplified decoder into the texture's pixels.
void BM_CatalogueStartLibpng(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<platform::Texture>> textures;
    for (int i = 1; i <= kRecords; ++i) {
      const auto text = g->store->FindString(Key(i));
      auto tex = text ? bench::LibpngRecordTexture(*text) : nullptr;
      if (!tex) {
        state.SkipWithError("record refused");
        break;
      }
      textures.push_back(std::move(tex));
    }
    glFinish();
  }
}

void BM_CatalogueStartMemcpy(benchmark::State& state) {
  const std::size_t n = g->page.size();
  for (auto _ : state) {
    std::vector<std::vector<std::uint8_t>> arrays;
    for (int i = 1; i <= kRecords; ++i) {
      std::vector<std::uint8_t> a(n);
      std::memcpy(a.data(), g->page.data(), n);
      benchmark::DoNotOptimize(a.data());
      arrays.push_back(std::move(a));
    }
    benchmark::ClobberMemory();
  }
}

// The steps of one record alone.
void BM_OneRead(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(g->store->FindString(Key(1))->data());
}
void BM_OneBase64(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::Base64Decode(g->record)->data());
}
void BM_OneDecode(benchmark::State& state) {
  const auto bytes = platform::Base64Decode(g->record).value();
  for (auto _ : state) benchmark::DoNotOptimize(platform::DecodePng(bytes)->rgba.data());
}
void BM_OneUpload(benchmark::State& state) {
  auto tex = platform::Texture::Create({.width = kW, .height = kH});
  std::memcpy(tex->pixels().data(), g->page.data(), g->page.size());
  for (auto _ : state) {
    tex->Apply();
    glFinish();
  }
}

}  // namespace

int main(int argc, char** argv) {
  Setup setup;
  g = &setup;
  std::printf("size record_png bytes=%zu\n", platform::Base64Decode(setup.record)->size());
  using benchmark::kMillisecond;
  auto reg = [](const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)->Unit(kMillisecond)->UseRealTime();
  };
  reg("finish/all_steps", BM_Finish);
  reg("finish/libpng_default_encode", BM_LibpngEncodeDefault);
  reg("catalogue/decode_30/ours", BM_CatalogueStartOurs);
  reg("catalogue/decode_30/libpng", BM_CatalogueStartLibpng);
  reg("catalogue/decode_30/memcpy", BM_CatalogueStartMemcpy);
  reg("catalogue/one/read", BM_OneRead);
  reg("catalogue/one/base64", BM_OneBase64);
  reg("catalogue/one/decode", BM_OneDecode);
  reg("catalogue/one/upload", BM_OneUpload);

  bench::Compare("finish_steps_vs_libpng6", "finish/all_steps/real_time", "finish/libpng_default_encode/real_time");
  bench::Compare("records_decode_30_vs_libpng", "catalogue/decode_30/ours/real_time",
                 "catalogue/decode_30/libpng/real_time");
  bench::Compare("records_decode_30_vs_memcpy", "catalogue/decode_30/ours/real_time",
                 "catalogue/decode_30/memcpy/real_time");
  const int code = bench::RunAndCompare(argc, argv);
  g = nullptr;
  return code;
}
