// PNG encode and decode of a full-size finished page (1080x1500): ours
// (libdeflate writer, libspng reader) against libpng at its default level
// (zlib's 6) and at level 1, and stb_image_write / stb_image, all on the same
// pixels. The strip encoder that writes artwork records (zlib on every
// hardware thread; also on one thread, and at zlib's level 6) is held
// against the same peers. Decoders all read the file our encoder writes. Each encoder reports
// the file size as the "bytes" counter; the size lines show them side by side.
//
// Also the preference-store write of one artwork record (the Base64 text of a
// glitter-covered page's PNG, about 2.3 MB; two different pages in turn, so
// that every write changes the stored value) against the floor of a durable
// write: the same bytes written to a file and fsync'd.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <stb_image.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "compare.h"
#include "libpng_encode.h"
#include "temp_folder.h"
#include "painted_page.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"
#include "platform/store/png_strip_encoder.h"
#include "platform/store/preference_store.h"

extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride_bytes, int x, int y, int n,
                                                int* out_len);

namespace {

constexpr int kW = 1080, kH = 1500;

// Built before any benchmark runs, so no timing includes it.
struct Pixels {
  std::vector<std::uint8_t> bottom_up = bench::PaintedPage(kW, kH);
  std::vector<std::uint8_t> top_down = bench::TopRowFirst(bottom_up, kW, kH);
  std::vector<std::uint8_t> ours_file = platform::EncodePng(kW, kH, bottom_up).value();
};
const Pixels* g_px = nullptr;

void BM_OurEncode(benchmark::State& state) {
  const platform::PngEncodeOptions opt{.level = static_cast<int>(state.range(0))};
  std::size_t size = 0;
  for (auto _ : state) {
    auto png = platform::EncodePng(kW, kH, g_px->bottom_up, opt);
    size = png->size();
    benchmark::DoNotOptimize(png->data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

// range(0): zlib level; range(1): threads, 0 for one a hardware thread.
void BM_StripEncode(benchmark::State& state) {
  const platform::PngStripOptions opt{.level = static_cast<int>(state.range(0)),
                                      .threads = static_cast<int>(state.range(1))};
  std::size_t size = 0;
  for (auto _ : state) {
    auto png = platform::EncodePngStrips(kW, kH, g_px->bottom_up, opt);
    size = png->size();
    benchmark::DoNotOptimize(png->data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

void BM_LibpngEncode(benchmark::State& state) {
  const auto rows = bench::PngRows(g_px->top_down.data(), kW, kH, true);
  std::size_t size = 0;
  for (auto _ : state) {
    auto png = bench::LibpngEncode(rows, kW, kH, static_cast<int>(state.range(0)));
    size = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

void BM_StbEncode(benchmark::State& state) {
  int len = 0;
  for (auto _ : state) {
    unsigned char* png = stbi_write_png_to_mem(g_px->top_down.data(), kW * 4, kW, kH, 4, &len);
    benchmark::DoNotOptimize(png);
    std::free(png);
  }
  state.counters["bytes"] = len;
}

void BM_OurDecode(benchmark::State& state) {
  for (auto _ : state) {
    auto img = platform::DecodePng(g_px->ours_file);
    benchmark::DoNotOptimize(img->rgba.data());
  }
}

// libpng's simplified API, bottom row first like ours (negative stride).
void BM_LibpngDecode(benchmark::State& state) {
  const auto& file = g_px->ours_file;
  for (auto _ : state) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kW) * kH * 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, file.data(), file.size());
    image.format = PNG_FORMAT_RGBA;
    png_image_finish_read(&image, nullptr, pixels.data(), -kW * 4, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
}

void BM_StbDecode(benchmark::State& state) {
  const auto& file = g_px->ours_file;
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 4);
    benchmark::DoNotOptimize(px);
    stbi_image_free(px);
  }
}

// [SECTION] Durable record writes

using bench::TempFolder;

// Two records of glitter-covered pages, `which` 0 or 1.
const std::string& GlitterRecord(int which = 0) {
  static const std::array<std::string, 2> records = [] {
    auto px = bench::PaintedPage(kW, kH, bench::kGlitterPage);
    const std::string first = platform::Base64Encode(platform::EncodePng(kW, kH, px).value());
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = static_cast<std::uint8_t>(255 - px[i]);
    return std::array<std::string, 2>{first, platform::Base64Encode(platform::EncodePng(kW, kH, px).value())};
  }();
  return records[which & 1];
}

void BM_StoreSetRecord(benchmark::State& state) {
  TempFolder dir;
  auto store = platform::PreferenceStore::Open(dir.path / "prefs.db");
  int which = 0;
  for (auto _ : state) {
    if (!store->SetString("image_1", GlitterRecord(which ^= 1))) state.SkipWithError("SetString failed");
  }
  state.counters["bytes"] = static_cast<double>(GlitterRecord().size());
}

void BM_FileWriteFsync(benchmark::State& state) {
  TempFolder dir;
  const std::string file = (dir.path / "record.txt").string();
  int which = 0;
  for (auto _ : state) {
    const std::string& record = GlitterRecord(which ^= 1);
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()) ||
        ::fsync(fd) != 0) {
      state.SkipWithError("file write failed");
    }
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Pixels pixels;
  g_px = &pixels;
  GlitterRecord();
  using benchmark::kMillisecond;
  benchmark::RegisterBenchmark("encode/ours", BM_OurEncode)->Arg(0)->ArgName("level")->Unit(kMillisecond);
  benchmark::RegisterBenchmark("encode/ours", BM_OurEncode)->Arg(1)->ArgName("level")->Unit(kMillisecond);
  for (const int level : {platform::kPngStripDefaultLevel, 6})
    for (const int threads : {0, 1})
      benchmark::RegisterBenchmark("encode/strips", BM_StripEncode)
          ->Args({level, threads})
          ->ArgNames({"level", "threads"})
          ->Unit(kMillisecond)
          ->UseRealTime();
  benchmark::RegisterBenchmark("encode/libpng", BM_LibpngEncode)->Arg(-1)->ArgName("level")->Unit(kMillisecond);
  benchmark::RegisterBenchmark("encode/libpng", BM_LibpngEncode)->Arg(1)->ArgName("level")->Unit(kMillisecond);
  benchmark::RegisterBenchmark("encode/stb", BM_StbEncode)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("decode/ours", BM_OurDecode)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("decode/libpng", BM_LibpngDecode)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("decode/stb", BM_StbDecode)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("store/set_record", BM_StoreSetRecord)->Unit(kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("store/file_write_fsync", BM_FileWriteFsync)->Unit(kMillisecond)->UseRealTime();

  bench::ShowSize("png_ours", "encode/ours/level:0");
  bench::ShowSize("png_ours_level1", "encode/ours/level:1");
  const std::string strips = "encode/strips/level:" + std::to_string(platform::kPngStripDefaultLevel);
  bench::ShowSize("png_strips", strips + "/threads:0/real_time");
  bench::ShowSize("png_strips_level6", "encode/strips/level:6/threads:0/real_time");
  bench::ShowSize("png_libpng6", "encode/libpng/level:-1");
  bench::ShowSize("png_libpng1", "encode/libpng/level:1");
  bench::ShowSize("png_stb", "encode/stb");
  bench::ShowSize("store_record", "store/set_record/real_time");
  bench::Compare("png_encode_vs_libpng6", "encode/ours/level:0", "encode/libpng/level:-1");
  bench::Compare("png_encode_vs_libpng1", "encode/ours/level:0", "encode/libpng/level:1");
  bench::Compare("png_encode_vs_stb", "encode/ours/level:0", "encode/stb");
  bench::Compare("png_strips_vs_libpng6", strips + "/threads:0/real_time", "encode/libpng/level:-1");
  bench::Compare("png_strips_vs_ours", strips + "/threads:0/real_time", "encode/ours/level:0");
  bench::Compare("png_strips_one_thread_vs_ours", strips + "/threads:1/real_time", "encode/ours/level:0");
  bench::Compare("png_strips_level6_vs_libpng6", "encode/strips/level:6/threads:0/real_time", "encode/libpng/level:-1");
  bench::Compare("png_decode_vs_libpng", "decode/ours", "decode/libpng");
  bench::Compare("png_decode_vs_stb", "decode/ours", "decode/stb");
  bench::Compare("store_write_record_vs_file_fsync", "store/set_record/real_time",
                 "store/file_write_fsync/real_time");
  return bench::RunAndCompare(argc, argv);
}
