// Building the app's Main scene from its file on a headless GL engine
// (llvmpipe here): every object and component, every picture, sticker,
// pattern, icon and clip it names, until the GPU has the textures
// (glFinish). The background load that the splash runs (images decoded on
// worker threads, the rest a slice at a time, stepped back to back as
// frames would) is held against the same file built at once on the main
// thread, which decodes each image as its field is read.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "app/component_types.h"
#include "compare.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_file_build.h"
#include "platform/scene/scene_loader.h"

namespace {

std::filesystem::path MainScene() { return platform::DefaultAssetRoot() / "scenes" / "Main.json"; }

void Build(benchmark::State& state, int threads) {
  for (auto _ : state) {
    auto scene = std::make_unique<platform::Scene>("Main");
    {
      platform::SceneFileBuild build(MainScene(), *scene, platform::ComponentRegistry::Default(),
                                     {.decodeThreads = threads});
      while (!build.finished()) build.Step();
      if (!build.result().ok()) state.SkipWithError(build.result().Message().c_str());
    }
    glFinish();
    state.PauseTiming();  // the scene's teardown is not part of its load
    scene.reset();
    state.ResumeTiming();
  }
}

void BM_Staged(benchmark::State& state) {
  const unsigned n = std::thread::hardware_concurrency();
  Build(state, static_cast<int>(std::clamp(n > 1 ? n - 1 : 1u, 1u, 8u)));
}
void BM_AtOnce(benchmark::State& state) { Build(state, 0); }

}  // namespace

int main(int argc, char** argv) {
  platform::Engine engine{
      {.window = platform::WindowDesc{.width = 540, .height = 960, .headless = true, .resizable = false}}};
  tintora::RegisterAllTypes();
  using benchmark::kMillisecond;
  benchmark::RegisterBenchmark("scene/main/staged_threads", BM_Staged)->Unit(kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("scene/main/at_once", BM_AtOnce)->Unit(kMillisecond)->UseRealTime();
  bench::Compare("scene_main_staged_vs_at_once", "scene/main/staged_threads/real_time", "scene/main/at_once/real_time");
  return bench::RunAndCompare(argc, argv);
}
