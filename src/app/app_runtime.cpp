#include "app/app_runtime.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "app/component_types.h"
#include "app/demo_scene.h"
#include "painting/draw_manager.h"
#include "painting/texture_store.h"
#include "platform/core/log.h"
#include "platform/core/service.h"
#include "platform/imgui/imgui_pass.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_files.h"
#include "platform/services/desktop_advertising.h"
#include "platform/services/gallery_bridge.h"
#include "platform/services/notifications.h"
#include "platform/services/permissions.h"
#include "platform/services/reachability.h"
#include "platform/services/share_sheet.h"
#include "platform/services/system_services.h"
#include "platform/services/url_opener.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "platform/ui/font_cache.h"
#include "sound/sound_manager.h"

namespace tintora {

// Declared in the order they are made; each scope after what it installs.
struct AppRuntime::Services {
  Services(platform::Engine& engine, const AppRuntimeDesc& desc)
      : preferences(platform::PreferenceStore::Open(platform::DataFolder::PreferenceFile(desc.dataDir))),
        system(platform::MakeSystemServices({.product = platform::DataFolder::kApplication, .launchPrograms = !desc.headless})),
        urls(desc.headless ? static_cast<platform::UrlOpener&>(loggedUrls) : *system.urls),
        reachability(desc.offline),
        network(reachability),
        testAdverts(engine),
        adverts(testAdverts),
        reminders(desc.headless ? static_cast<platform::Notifications&>(loggedReminders) : *system.reminders),
        galleryScope(*system.gallery),
        shareScope(*system.shareSheet),
        permissions(desc.denyStorage ? static_cast<platform::Permissions&>(storageRefused) : desktopPermissions) {}

  std::unique_ptr<platform::PreferenceStore> preferences;
  // The desktop's or the browser's own services.
  platform::SystemServices system;
  // A headless run has no desktop to open addresses on: they are logged.
  platform::RecordingUrlOpener loggedUrls;
  platform::ServiceScope<platform::UrlOpener> urls;
  platform::SystemReachability reachability;
  platform::ServiceScope<platform::Reachability> network;
  // The desktop's adverts come from the built-in test network, whose
  // behaviour the scene sets and TINTORA_TEST_ADS overrides.
  platform::DesktopAdvertising testAdverts;
  platform::ServiceScope<platform::Advertising> adverts;
  // A headless run schedules no reminders on the desktop; it logs them.
  platform::RecordingNotifications loggedReminders;
  platform::ServiceScope<platform::Notifications> reminders;
  // Saved pictures are copied into the user's pictures folder; the share
  // sheet lists the desktop's programs for the file, and a headless run
  // starts none of them (each choice is logged).
  platform::ServiceScope<platform::GalleryBridge> galleryScope;
  platform::ServiceScope<platform::ShareSheet> shareScope;
  // Granted, unless the user has refused it: then the app's first request
  // is refused too and the next one (the rationale window's "Yes") granted.
  platform::DesktopPermissions desktopPermissions;
  platform::ScriptedPermissions storageRefused;
  platform::ServiceScope<platform::Permissions> permissions;
  // The immediate-mode GUI (the storage permission's rationale window); it
  // goes before the engine.
  std::unique_ptr<platform::ImGuiPass> gui;
};

std::unique_ptr<AppRuntime> AppRuntime::Create(const AppRuntimeDesc& desc, std::string& why, Failure* failure) {
  auto fail = [&](Failure kind, std::string reason) -> std::unique_ptr<AppRuntime> {
    why = std::move(reason);
    if (failure) *failure = kind;
    return nullptr;
  };
  if (failure) *failure = Failure::None;
  std::unique_ptr<AppRuntime> app(new AppRuntime());
  try {
    app->engine_ = std::make_unique<platform::Engine>(platform::EngineDesc{
        .window = platform::WindowDesc{.width = desc.width,
                                       .height = desc.height,
                                       .headless = desc.headless,
                                       // The layout is a portrait phone screen (1080×1920): a wider
                                       // window shows it centred at the largest size that fits.
                                       .maxAspect = 9.f / 16.f},
        .fixedDt = desc.fixedDt});
  } catch (const platform::NoDisplayError& e) {
    return fail(Failure::NoDisplay, e.what());
  } catch (const std::exception& e) {
    return fail(Failure::Window, e.what());
  }
  platform::Engine& engine = *app->engine_;
  // A check of the redraw logic: every frame drawn (the screenshots of a
  // run must not change).
  if (const char* every = std::getenv("TINTORA_DRAW_EVERY_FRAME"); every && std::string_view(every) == "1")
    engine.SetDrawEveryFrame(true);

  // The settings live in the data folder; without a store the app runs with
  // settings that are not kept.
  app->services_ = std::make_unique<Services>(engine, desc);
  Services& s = *app->services_;
  const std::optional<std::string> testAds =
      desc.testAds ? desc.testAds
                   : (std::getenv(platform::kTestAdsVariable) ? std::optional<std::string>(std::getenv(platform::kTestAdsVariable))
                                                              : std::nullopt);
  if (testAds) {
    std::string reason;
    if (!s.testAdverts.SetOverride(*testAds, &reason)) return fail(Failure::TestAds, reason);
  }
  if (!s.preferences) platform::log::Warn("app.no_preferences", "running without a preference store");
  SoundManager::SetPreferences(s.preferences.get());
  TextureStore::SetStore(s.preferences.get());
  platform::Service<platform::PreferenceStore>::Set(s.preferences.get());
  DrawManager::ArtFolder = desc.dataDir / "My Art";
  platform::DataFolder::SetPersistent(desc.dataDir);
  s.storageRefused.answers = {false, true};

  RegisterAllTypes();
  // A scene file that does not load is a fault of the build: stop at once.
  AppRuntime* self = app.get();
  platform::RegisterSceneFiles(engine.scenes(), platform::ComponentRegistry::Default(),
                               platform::SceneFilesDesc{.onError = [self](const platform::SceneLoadResult& r) {
                                 self->sceneFailure_ = r.Message();
                                 self->engine_->RequestQuit();
                               }});
  engine.scenes().Register("Demo", BuildDemoScene);
  // In the UI's font with rounded corners.
  s.gui = std::make_unique<platform::ImGuiPass>(
      engine, platform::ImGuiPassDesc{.fontFile = platform::FontCache::DefaultFontFile(),
                                      .fontPixels = 15,
                                      .light = true,
                                      .rounding = 6,
                                      .ink = platform::Color{0x4A / 255.f, 0x3F / 255.f, 0x6B / 255.f, 1},
                                      .paper = platform::Color::White(),
                                      .accent = platform::Color{0xE6 / 255.f, 0xDA / 255.f, 1, 1}});
  return app;
}

AppRuntime::~AppRuntime() {
  // The GUI before the engine (it frees GL objects); the scenes before the
  // store and the services their components use.
  if (services_) services_->gui.reset();
  engine_.reset();
  SoundManager::SetPreferences(nullptr);
  TextureStore::SetStore(nullptr);
  platform::Service<platform::PreferenceStore>::Set(nullptr);
  platform::DataFolder::SetPersistent({});
  services_.reset();
}

platform::PreferenceStore* AppRuntime::preferences() const {
  return services_ ? services_->preferences.get() : nullptr;
}

}  // namespace tintora
