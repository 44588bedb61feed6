// PNG encode and decode of a full-size colouring page (1080x1500): ours
// (libdeflate writer, libspng reader) against libpng at its default level
// and at level 1, and stb_image_write / stb_image. The page is line art
// with anti-aliased outlines, flat colour regions and a few regions of
// glitter noise, like a finished artwork record. Each encoder reports the
// file size as the "bytes" counter.
#include <benchmark/benchmark.h>
#include <png.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/store/png_codec.h"

extern "C" unsigned char* stbi_write_png_to_mem(const unsigned char* pixels, int stride_bytes, int x, int y, int n,
                                                int* out_len);

namespace {

constexpr int kW = 1080, kH = 1500;

// Bottom-up RGBA.
const std::vector<std::uint8_t>& Page() {
  static const std::vector<std::uint8_t> page = [] {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4, 255);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> U(0, 1);
    struct Shape { float cx, cy, r; std::uint8_t c[3]; int kind; };  // kind 0 blank, 1 flat, 2 glitter
    std::vector<Shape> shapes;
    for (int i = 0; i < 45; ++i) {
      Shape s{U(rng) * kW, U(rng) * kH, 40 + U(rng) * 160, {}, 0};
      for (auto& c : s.c) c = static_cast<std::uint8_t>(40 + U(rng) * 215);
      const float k = U(rng);
      s.kind = k < 0.3f ? 0 : (k < 0.85f ? 1 : 2);
      shapes.push_back(s);
    }
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
        for (const Shape& s : shapes) {
          const float d = std::hypot(x - s.cx, y - s.cy) - s.r;
          if (d < -2 && s.kind > 0) {  // inside: the fill of the topmost shape wins
            for (int k = 0; k < 3; ++k) p[k] = s.c[k];
            if (s.kind == 2 && (rng() & 3) == 0) {
              const int v = static_cast<int>(rng() % 120) - 40;
              for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::clamp(s.c[k] + v, 0, 255));
            }
          }
          // A 3-pixel outline with one pixel of anti-aliasing each side.
          const float a = std::clamp(2.5f - std::abs(d + 0.5f), 0.f, 1.f);
          if (a > 0)
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(p[k] * (1 - a));
        }
      }
    return px;
  }();
  return page;
}

const std::vector<std::uint8_t>& TopDown() {
  static const std::vector<std::uint8_t> td = [] {
    std::vector<std::uint8_t> out(Page().size());
    const std::size_t row = static_cast<std::size_t>(kW) * 4;
    for (int y = 0; y < kH; ++y) std::memcpy(&out[y * row], &Page()[(kH - 1 - y) * row], row);
    return out;
  }();
  return td;
}

void BM_OurEncode(benchmark::State& state) {
  const platform::PngEncodeOptions opt{.level = static_cast<int>(state.range(0))};
  std::size_t size = 0;
  for (auto _ : state) {
    auto png = platform::EncodePng(kW, kH, Page(), opt);
    size = png->size();
    benchmark::DoNotOptimize(png->data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_OurEncode)->Arg(0)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->ArgName("level");

void BM_OurDecode(benchmark::State& state) {
  const auto png = platform::EncodePng(kW, kH, Page()).value();
  for (auto _ : state) {
    auto img = platform::DecodePng(png);
    benchmark::DoNotOptimize(img->rgba.data());
  }
  state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_OurDecode)->Unit(benchmark::kMillisecond);

void WriteToVector(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

std::vector<std::uint8_t> LibpngEncode(int level) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(png, &out, WriteToVector, nullptr);
  png_set_IHDR(png, info, kW, kH, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (level >= 0) png_set_compression_level(png, level);
  std::vector<png_bytep> rows(kH);
  for (int y = 0; y < kH; ++y) rows[y] = const_cast<png_bytep>(&TopDown()[static_cast<std::size_t>(y) * kW * 4]);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void BM_LibpngEncode(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) size = LibpngEncode(static_cast<int>(state.range(0))).size();
  state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_LibpngEncode)->Arg(-1)->Arg(1)->Unit(benchmark::kMillisecond)->ArgName("level");  // -1: its default

void BM_LibpngDecode(benchmark::State& state) {
  const auto file = LibpngEncode(-1);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kW) * kH * 4);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_memory(&image, file.data(), file.size());
    image.format = PNG_FORMAT_RGBA;
    png_image_finish_read(&image, nullptr, pixels.data(), -kW * 4, nullptr);  // bottom-up like ours
    benchmark::DoNotOptimize(pixels.data());
  }
  state.counters["bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

void BM_StbEncode(benchmark::State& state) {
  int len = 0;
  for (auto _ : state) {
    unsigned char* png = stbi_write_png_to_mem(TopDown().data(), kW * 4, kW, kH, 4, &len);
    benchmark::DoNotOptimize(png);
    std::free(png);
  }
  state.counters["bytes"] = len;
}
BENCHMARK(BM_StbEncode)->Unit(benchmark::kMillisecond);

void BM_StbDecode(benchmark::State& state) {
  const auto file = LibpngEncode(-1);
  for (auto _ : state) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 4);
    benchmark::DoNotOptimize(px);
    stbi_image_free(px);
  }
}
BENCHMARK(BM_StbDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
