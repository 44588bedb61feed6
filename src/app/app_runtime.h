// The app without its command line: the engine and its window, the
// preference store in the data folder, the phone's services as the desktop
// has them (the address opener, reachability, the test advert network,
// reminders, the gallery, the share sheet, the storage permission), the
// component types, the scene files and the immediate-mode GUI, made in that
// order and taken down in the reverse one (the scenes before the store
// their components write to). The binary makes one from its options;
// benchmarks that run the real scenes in their own process make one the
// same way.
//
//   std::string why;
//   auto app = AppRuntime::Create({.dataDir = dir, .headless = true, .width = 1080, .height = 1920}, why);
//   if (!app) { fputs(why.c_str(), stderr); return 1; }
//   app->engine().scenes().LoadScene("Main");
//   while (app->engine().Frame()) {}
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"

namespace platform {
class PreferenceStore;
}

namespace tintora {

struct AppRuntimeDesc {
  std::filesystem::path dataDir;
  int width = 540;
  int height = 960;
  // No display: SDL's offscreen driver, and nothing opened on the desktop
  // (addresses, programs, reminders are logged instead).
  bool headless = false;
  std::optional<double> fixedDt;
  bool offline = false;      // behave as if there were no network
  bool denyStorage = false;  // the storage permission starts refused
  // The test advert network's settings over the scene's (the text of
  // TINTORA_TEST_ADS); none: the variable's, when it is set.
  std::optional<std::string> testAds;
};

class AppRuntime {
 public:
  // What went wrong when Create gives nothing.
  enum class Failure { None, Window, NoDisplay, TestAds };

  // The app ready for its first scene, or nullptr with `why` (and `failure`)
  // set: no window or GL context, no display to show the window on (not
  // headless), or a wrong test advert setting.
  static std::unique_ptr<AppRuntime> Create(const AppRuntimeDesc& desc, std::string& why,
                                            Failure* failure = nullptr);
  ~AppRuntime();
  AppRuntime(const AppRuntime&) = delete;
  AppRuntime& operator=(const AppRuntime&) = delete;

  platform::Engine& engine() { return *engine_; }
  // nullptr when the data folder's store could not be opened (settings are
  // then not kept).
  platform::PreferenceStore* preferences() const;
  // Set once a scene file failed to load (a fault of the build); the engine
  // is asked to quit then.
  const std::optional<std::string>& sceneFailure() const { return sceneFailure_; }

 private:
  AppRuntime() = default;
  struct Services;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<Services> services_;
  std::optional<std::string> sceneFailure_;
};

}  // namespace tintora
