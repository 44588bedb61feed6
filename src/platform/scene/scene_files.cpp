/*
 * Registers JSON scene files with the scene manager as staged builds. Registration only works out
 * the path and stores a factory; the file is read once the manager has a build made and steps it.
 * FileBuild passes those steps to SceneFileBuild and, after the last one, hands any failures to
 * the log and onError.
 */
#include "platform/scene/scene_files.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/hardware_threads.h"
#include "platform/core/log.h"
#include "platform/scene/scene_file_build.h"

namespace platform {
namespace {

// A scene file as a build of the scene manager: images decoded on worker
// threads, the rest a slice a frame; failures logged (and reported) at the end.
class FileBuild final : public SceneBuild {
 public:
  FileBuild(const std::filesystem::path& file, Scene& scene, const ComponentRegistry& registry,
            const SceneFilesDesc& desc)
      : build_(file, scene, registry,
               SceneBuildDesc{.load = desc.load, .decodeThreads = DecodeThreads(), .componentsPerSlice = FixedSlice()}),
        onError_(desc.onError) {}

  float Step() override {
    const float share = build_.Step();
    if (build_.finished()) Report();
    return share;
  }
  void RunToEnd() override {
    build_.RunToEnd();
    Report();
  }

 private:
  // A run on a fixed clock (tests, scripted runs) loads in the same frames
  // every time.
  static int FixedSlice() {
    return Engine::Exists() && Engine::Current().clock().fixedStep() ? kComponentsPerFixedSlice : 0;
  }
  static constexpr int kComponentsPerFixedSlice = 150;
  static int DecodeThreads() {
    const unsigned n = HardwareThreads();
    // Leaves one hardware thread free where it can: 8 threads give 7 decoders, 16 give the cap of
    // 8, and a count of 0 or 1 still gives 1.
    return static_cast<int>(std::clamp(n > 1 ? n - 1 : 1u, 1u, 8u));
  }
  void Report() {
    // Step can be called again after the build finishes, and RunToEnd can follow it, so this flag
    // keeps the failures from being reported twice.
    if (reported_) return;
    reported_ = true;
    const SceneLoadResult& result = build_.result();
    if (result.ok()) return;
    for (const SceneError& e : result.errors) log::Error("scene.load_failed", e.Message());
    if (onError_) onError_(result);
  }

  SceneFileBuild build_;
  std::function<void(const SceneLoadResult&)> onError_;
  bool reported_ = false;
};

}  // namespace

std::filesystem::path SceneFolder(const SceneFilesDesc& desc) {
  if (!desc.folder.empty()) return desc.folder;
  return (desc.load.assetRoot.empty() ? DefaultAssetRoot() : desc.load.assetRoot) / "scenes";
}

void RegisterSceneFile(SceneManager& scenes, const std::string& name, const ComponentRegistry& registry,
                       const SceneFilesDesc& desc) {
  const std::filesystem::path file = SceneFolder(desc) / (name + ".json");
  // The factory can run after this call returns, so it owns copies of the path and options.
  scenes.RegisterStaged(name, [file, &registry, desc](Scene& scene) -> std::unique_ptr<SceneBuild> {
    return std::make_unique<FileBuild>(file, scene, registry, desc);
  });
}

std::vector<std::string> RegisterSceneFiles(SceneManager& scenes, const ComponentRegistry& registry,
                                            const SceneFilesDesc& desc) {
  std::vector<std::string> names;
  std::error_code ec;
  // Given an error code, a folder that cannot be opened yields an empty range, so no names are
  // registered.
  for (const auto& entry : std::filesystem::directory_iterator(SceneFolder(desc), ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  if (ec) log::Warn("scene.folder", "cannot list " + SceneFolder(desc).string() + ": " + ec.message());
  // Directory order is unspecified; sorting gives the same registration order on every run.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) RegisterSceneFile(scenes, name, registry, desc);
  return names;
}

}  // namespace platform
