// Building the app's Main scene from its file on a headless GL engine
// (llvmpipe here).
//
// Start-up, as the real app runs it (AppScene, 1080x1920): the Splash scene
// shows, and once its pause is over it starts the background load of Main;
// timed from the start of the frame in which that load begins until Main is
// built, activated and its first frame drawn (its components started, the
// GPU done), stepped by whole engine frames (the splash drawing its progress
// in each), each in a fresh process:
//   warm   Mesa's shader cache filled and the asset files in the page cache,
//          as at any start after the first
//   cold   an empty shader cache and the asset files dropped from the page
//          cache first (posix_fadvise), as at the first start after install
// held against reading every file under assets/ the same way (the floor of
// the loading's input).
//
// The build alone, in this process, as well: the background load (images
// decoded on worker threads, the rest a slice at a time, stepped back to
// back) against the same file built at once on the main thread, which
// decodes each image as its field is read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/component_types.h"
#include "app_scene.h"
#include "compare.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_file_build.h"
#include "platform/scene/scene_loader.h"

namespace {

namespace fs = std::filesystem;

std::filesystem::path MainScene() { return platform::DefaultAssetRoot() / "scenes" / "Main.json"; }

// [SECTION] start-up in a fresh process

constexpr const char* kChildFlag = "--startup-child";

// The child: the app on its Splash scene, frames until the splash starts
// loading Main, then until Main's first frame is drawn. Prints the
// milliseconds from the start of the frame that began the load.
int StartupChild() {
  bench::AppScene app({.scene = "Splash"});
  if (app.engine().scenes().active().name() != "Splash") bench::Fail("no Splash scene");
  auto t0 = bench::Clock::now();
  for (int i = 0; i < 5000 && !app.engine().scenes().loading(); ++i) {
    t0 = bench::Clock::now();
    app.Frame();
  }
  if (!app.engine().scenes().loading()) bench::Fail("the splash did not start loading within 5000 frames");
  for (int i = 0; i < 5000 && app.engine().scenes().active().name() != "Main"; ++i) app.Frame();
  if (app.engine().scenes().active().name() != "Main") bench::Fail("Main did not load within 5000 frames");
  app.Frame();
  std::printf("startup_ms=%.4f\n", bench::Ms(bench::Clock::now() - t0));
  return 0;
}

std::vector<fs::path> AssetFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(platform::DefaultAssetRoot()))
    if (e.is_regular_file()) files.push_back(e.path());
  return files;
}

// Drops the asset files from the page cache (clean pages only, no rights needed).
void DropAssetsFromCache() {
  for (const fs::path& f : AssetFiles()) {
    const int fd = ::open(f.c_str(), O_RDONLY);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

bench::TempFolder& WarmShaderCache() {
  static bench::TempFolder folder;
  return folder;
}

// Runs the child with Mesa's shader cache in `cache`; its milliseconds.
double RunChild(const fs::path& cache) {
  int pipefd[2];
  if (::pipe(pipefd) != 0) bench::Fail("no pipe");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipefd[1], 1);
    ::close(pipefd[0]);
    ::setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 1);
    ::unsetenv("MESA_SHADER_CACHE_DISABLE");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    ::execl(self.c_str(), self.c_str(), kChildFlag, static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(pipefd[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = ::read(pipefd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(pipefd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  const auto at = out.find("startup_ms=");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos)
    bench::Fail("the start-up child failed: " + out);
  return std::stod(out.substr(at + 11));
}

void BM_StartupWarm(benchmark::State& state) {
  RunChild(WarmShaderCache().path);  // fills the cache
  for (auto _ : state) state.SetIterationTime(RunChild(WarmShaderCache().path) / 1e3);
}

void BM_StartupCold(benchmark::State& state) {
  for (auto _ : state) {
    bench::TempFolder empty;
    DropAssetsFromCache();
    state.SetIterationTime(RunChild(empty.path) / 1e3);
  }
}

// Every asset file read into memory, warm or just dropped from the cache.
void ReadAssets(benchmark::State& state, bool cold) {
  const auto files = AssetFiles();
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      DropAssetsFromCache();
      state.ResumeTiming();
    }
    std::size_t bytes = 0;
    for (const fs::path& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::string data((std::istreambuf_iterator<char>(in)), {});
      bytes += data.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
void BM_ReadAssetsWarm(benchmark::State& state) { ReadAssets(state, false); }
void BM_ReadAssetsCold(benchmark::State& state) { ReadAssets(state, true); }

// [SECTION] the build alone, in this process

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
  if (argc == 2 && std::string(argv[1]) == kChildFlag) return StartupChild();
  using benchmark::kMillisecond;
  benchmark::RegisterBenchmark("startup/main/warm", BM_StartupWarm)->Unit(kMillisecond)->UseManualTime();
  benchmark::RegisterBenchmark("startup/main/cold", BM_StartupCold)->Unit(kMillisecond)->UseManualTime();
  benchmark::RegisterBenchmark("startup/read_assets/warm", BM_ReadAssetsWarm)->Unit(kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("startup/read_assets/cold", BM_ReadAssetsCold)->Unit(kMillisecond)->UseRealTime();
  bench::Compare("startup_main_warm_vs_reading_assets", "startup/main/warm/manual_time",
                 "startup/read_assets/warm/real_time");
  bench::Compare("startup_main_cold_vs_reading_assets", "startup/main/cold/manual_time",
                 "startup/read_assets/cold/real_time");

  // The in-process builds need an engine for their textures; it lives only
  // while they run.
  struct InProcess {
    std::unique_ptr<platform::Engine> engine;
  };
  static InProcess inProcess;
  auto withEngine = [](void (*fn)(benchmark::State&)) {
    return [fn](benchmark::State& state) {
      if (!inProcess.engine) {
        inProcess.engine = std::make_unique<platform::Engine>(platform::EngineDesc{
            .window = platform::WindowDesc{.width = 540, .height = 960, .headless = true, .resizable = false}});
        tintora::RegisterAllTypes();
      }
      fn(state);
    };
  };
  benchmark::RegisterBenchmark("scene/main/staged_threads", withEngine(BM_Staged))->Unit(kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("scene/main/at_once", withEngine(BM_AtOnce))->Unit(kMillisecond)->UseRealTime();
  bench::Compare("scene_main_staged_vs_at_once", "scene/main/staged_threads/real_time", "scene/main/at_once/real_time");
  const int code = bench::RunAndCompare(argc, argv);
  inProcess.engine.reset();
  return code;
}
