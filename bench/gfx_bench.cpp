// GPU copies of a full-size page (1080x1500) on a headless window, each
// timed to completion (glFinish); on llvmpipe this is CPU work. Peer: the
// framebuffer blit between two render targets (Graphics::CopyTexture).
//
//   full-target copy   Graphics::Blit without a material, from a render
//                      target and from a texture into a render target of the
//                      same size: the copies of snapshots and layers
//   shader pass        the same copy through the engine's copy material,
//                      drawn as a pass: what a copy with a material costs
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>

#include "compare.h"
#include "platform/core/engine.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/material.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"

namespace {

constexpr int kW = 1080, kH = 1500;

struct Setup {
  platform::Engine engine{{.window = platform::WindowDesc{.width = 64, .height = 64, .headless = true, .resizable = false}}};
  std::unique_ptr<platform::RenderTarget> a = platform::RenderTarget::Create({.width = kW, .height = kH});
  std::unique_ptr<platform::RenderTarget> b = platform::RenderTarget::Create({.width = kW, .height = kH});
  std::unique_ptr<platform::Texture> tex = platform::Texture::Create({.width = kW, .height = kH});
  Setup() {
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

void BM_FullTargetCopy(benchmark::State& state) {
  Setup& s = S();
  for (auto _ : state) {
    platform::Graphics::Blit(*s.a, s.b.get());
    glFinish();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_FullTargetCopy)->Unit(benchmark::kMillisecond);

void BM_FullTargetCopyFromTexture(benchmark::State& state) {
  Setup& s = S();
  for (auto _ : state) {
    platform::Graphics::Blit(*s.tex, s.b.get());
    glFinish();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_FullTargetCopyFromTexture)->Unit(benchmark::kMillisecond);

// The engine's copy material drawn as a full-target pass.
void BM_ShaderPass(benchmark::State& state) {
  Setup& s = S();
  auto copy = platform::Material::Load("engine/blit");
  if (!copy) {
    state.SkipWithError("no engine/blit material");
    return;
  }
  for (auto _ : state) {
    platform::Graphics::Blit(*s.a, s.b.get(), copy.get());
    glFinish();
  }
  state.SetBytesProcessed(state.iterations() * kW * kH * 4);
}
BENCHMARK(BM_ShaderPass)->Unit(benchmark::kMillisecond);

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
  bench::Compare("full_target_copy_1080_vs_blit", "BM_FullTargetCopy", "BM_CopyTextureFramebufferBlit");
  bench::Compare("full_target_copy_1080_from_texture_vs_blit", "BM_FullTargetCopyFromTexture",
                 "BM_CopyTextureFramebufferBlit");
  bench::Compare("shader_pass_1080_vs_blit", "BM_ShaderPass", "BM_CopyTextureFramebufferBlit");
  return bench::RunAndCompare(argc, argv);
}
