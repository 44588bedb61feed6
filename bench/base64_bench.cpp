// Base64 of an artwork record's PNG (a glitter-covered 1080x1500 page, about
// 1.7 MB of PNG): ours (platform::Base64Encode / Base64Decode) against
// libsodium's sodium_bin2base64 / sodium_base642bin with the original padded
// alphabet, and against the floor, a memcpy of the same bytes. Each side
// produces a fresh output buffer per iteration, as the record code does.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "compare.h"
#include "painted_page.h"
#include "platform/store/base64.h"
#include "platform/store/png_codec.h"

namespace {

struct Input {
  std::vector<std::uint8_t> png;
  std::string text;
};
const Input* g_in = nullptr;

void BM_OurEncode(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = platform::Base64Encode(g_in->png);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(g_in->png.size()));
}

void BM_SodiumEncode(benchmark::State& state) {
  const std::size_t n = sodium_base64_encoded_len(g_in->png.size(), sodium_base64_VARIANT_ORIGINAL);
  for (auto _ : state) {
    std::string text(n, '\0');  // n counts the terminating NUL
    sodium_bin2base64(text.data(), n, g_in->png.data(), g_in->png.size(), sodium_base64_VARIANT_ORIGINAL);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(g_in->png.size()));
}

void BM_OurDecode(benchmark::State& state) {
  for (auto _ : state) {
    auto bytes = platform::Base64Decode(g_in->text);
    if (!bytes) state.SkipWithError("decode refused");
    benchmark::DoNotOptimize(bytes->data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(g_in->png.size()));
}

void BM_SodiumDecode(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes(g_in->text.size() / 4 * 3);
    std::size_t len = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), g_in->text.data(), g_in->text.size(), nullptr, &len, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0) {
      state.SkipWithError("decode refused");
    }
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(g_in->png.size()));
}

// The floor: a copy of the encoded side (`text`) or of the decoded side.
void BM_Memcpy(benchmark::State& state) {
  const bool text = state.range(0) != 0;
  const std::size_t n = text ? g_in->text.size() : g_in->png.size();
  const void* src = text ? static_cast<const void*>(g_in->text.data()) : g_in->png.data();
  for (auto _ : state) {
    std::vector<std::uint8_t> dst(n);
    std::memcpy(dst.data(), src, n);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (sodium_init() < 0) {
    std::fprintf(stderr, "base64_bench: sodium_init failed\n");
    return 1;
  }
  Input in;
  in.png = platform::EncodePng(1080, 1500, bench::PaintedPage(1080, 1500, bench::kGlitterPage)).value();
  in.text = platform::Base64Encode(in.png);
  g_in = &in;
  std::printf("size base64_png bytes=%zu\nsize base64_text bytes=%zu\n", in.png.size(), in.text.size());

  using benchmark::kMillisecond;
  benchmark::RegisterBenchmark("base64/encode/ours", BM_OurEncode)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("base64/encode/sodium", BM_SodiumEncode)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("base64/decode/ours", BM_OurDecode)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("base64/decode/sodium", BM_SodiumDecode)->Unit(kMillisecond);
  // Encoding writes the text, decoding writes the bytes: each is held
  // against a copy of what it writes.
  benchmark::RegisterBenchmark("base64/memcpy_text", BM_Memcpy)->Arg(1)->Unit(kMillisecond);
  benchmark::RegisterBenchmark("base64/memcpy_bytes", BM_Memcpy)->Arg(0)->Unit(kMillisecond);

  bench::Compare("base64_encode_vs_sodium", "base64/encode/ours", "base64/encode/sodium");
  bench::Compare("base64_decode_vs_sodium", "base64/decode/ours", "base64/decode/sodium");
  bench::Compare("base64_encode_vs_memcpy", "base64/encode/ours", "base64/memcpy_text/1");
  bench::Compare("base64_decode_vs_memcpy", "base64/decode/ours", "base64/memcpy_bytes/0");
  return bench::RunAndCompare(argc, argv);
}
