// Fuzz target for the scene-file loader: the bytes are a scene file's text,
// loaded into a live logic-only engine with component types that use every
// kind of field (the scene tests' types), and an asset folder with one text
// asset. A load either succeeds or names the failure; either way nothing it
// built may stay behind once the scene is cleared, and nothing may crash,
// leak or read out of bounds on the way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_loader.h"
// The scene tests' component, record, enum and asset types (tests/platform/scene).
#include "platform/scene/test_types.h"

namespace {

namespace fs = std::filesystem;

struct World {
  std::unique_ptr<platform::Engine> engine;
  platform::ComponentRegistry registry;
  fs::path assets;
};

World& TheWorld() {
  static World* world = [] {
    auto* w = new World;
    w->engine = std::make_unique<platform::Engine>(platform::EngineDesc{.fixedDt = 0.1});
    scene_test::RegisterTestTypes(w->registry);
    scene_test::RegisterTextAssets();
    w->assets = fs::temp_directory_path() / ("tintora-fuzz-assets-" + std::to_string(::getpid()));
    fs::create_directories(w->assets / "notes");
    std::ofstream(w->assets / "notes/hello.txt", std::ios::binary) << "hello";
    return w;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& world = TheWorld();
  platform::log::Capture quiet(true);
  platform::Scene& scene = world.engine->scenes().active();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const platform::SceneLoadResult result = platform::LoadSceneText(
      text, "fuzz.json", scene, world.registry, platform::SceneLoadOptions{.assetRoot = world.assets});

  if (result.ok() != result.errors.empty()) std::abort();
  if (!result.ok()) {
    // A failed load leaves nothing behind, and every error says where and why.
    if (scene.rootCount() != 0) {
      std::fprintf(stderr, "scene_load: a failed load left %zu roots\n", scene.rootCount());
      std::abort();
    }
    for (const auto& e : result.errors)
      if (e.reason.empty() || e.file != "fuzz.json") {
        std::fprintf(stderr, "scene_load: an error without a reason or file: %s\n", e.Message().c_str());
        std::abort();
      }
    return 0;
  }
  for (std::size_t i = 0; i < scene.rootCount(); ++i) platform::Destroy(*scene.root(i));
  // Runs one frame, so the built components live through their lifecycle
  // and the destroyed objects go at its end.
  world.engine->Frames(1);
  if (scene.rootCount() != 0) {
    std::fprintf(stderr, "scene_load: %zu roots outlived their destruction\n", scene.rootCount());
    std::abort();
  }
  return 0;
}
