// GPU copies of a full-size page (1080x1500) between render targets on a
// headless window: the framebuffer blit and the full-target pass, each
// timed to completion (glFinish). On llvmpipe this is CPU work.
//
// After the runs:
//   compare copy_1080_fulltarget_vs_framebuffer ours=<pass> peer=<blit>
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>

#include "compare.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"

namespace {

constexpr int kW = 1080, kH = 1500;

struct Setup {
  platform::Engine engine{{.window = platform::WindowDesc{.width = 64, .height = 64, .headless = true, .resizable = false}}};
  std::unique_ptr<platform::RenderTarget> a = platform::RenderTarget::Create({.width = kW, .height = kH});
  std::unique_ptr<platform::RenderTarget> b = platform::RenderTarget::Create({.width = kW, .height = kH});
  Setup() {
    auto tex = platform::Texture::Create({.width = kW, .height = kH});
    for (std::size_t i = 0; i < tex->pixels().size(); ++i)
      tex->pixels()[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 90, 255};
    tex->Apply();
    platform::Graphics::Blit(*tex, a.get());
    platform::Graphics::Blit(*a, b.get());
    glFinish();
  }
};

Setup& S() {
  static Setup s;
  return s;
}

void BM_CopyTextureFramebufferBlit(benchmark::State& state) {
  Setup& s = S();
  for (auto _ : state) {
    platform::Graphics::CopyTexture(*s.a, *s.b);
    glFinish();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_CopyTextureFramebufferBlit)->Unit(benchmark::kMillisecond);

void BM_FullTargetPass(benchmark::State& state) {
  Setup& s = S();
  for (auto _ : state) {
    platform::Graphics::Blit(*s.a, s.b.get());
    glFinish();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_FullTargetPass)->Unit(benchmark::kMillisecond);

void BM_ReadPixelsIntoTexture(benchmark::State& state) {
  Setup& s = S();
  auto tex = platform::Texture::Create({.width = kW, .height = kH});
  platform::RenderTarget::SetActive(s.a.get());
  for (auto _ : state) tex->ReadPixels({0, 0, kW, kH}, 0, 0);
  platform::RenderTarget::SetActive(nullptr);
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_ReadPixelsIntoTexture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Compare("copy_1080_fulltarget_vs_framebuffer", "BM_FullTargetPass", "BM_CopyTextureFramebufferBlit");
  return bench::RunAndCompare(argc, argv);
}
