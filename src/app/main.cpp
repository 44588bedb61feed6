// The tintora binary: parses the command line, opens the window and the
// preference store, registers the component types and the scene files,
// builds the first scene and runs the frame loop, optionally driven by a
// script.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/component_types.h"
#include "app/demo_scene.h"
#include "app/object_locator.h"
#include "app/options.h"
#include "app/screenshot.h"
#include "app/script_player.h"
#include "platform/core/asset_folder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/service.h"
#include "platform/imgui/imgui_pass.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_files.h"
#include "platform/services/desktop_advertising.h"
#include "platform/services/notifications.h"
#include "platform/services/gallery_bridge.h"
#include "platform/services/permissions.h"
#include "platform/services/reachability.h"
#include "platform/services/share_sheet.h"
#include "platform/services/url_opener.h"
#include "platform/store/data_folder.h"
#include "platform/store/preference_store.h"
#include "painting/draw_manager.h"
#include "platform/ui/font_cache.h"
#include "painting/texture_store.h"
#include "sound/sound_manager.h"

namespace {

int UsageError(const std::string& reason) {
  std::fprintf(stderr, "tintora: %s\n%s", reason.c_str(), tintora::Usage());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = tintora::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (auto* reason = std::get_if<std::string>(&parsed)) return UsageError(*reason);
  const tintora::Options options = std::get<tintora::Options>(parsed);
  if (options.help) {
    std::fputs(tintora::Usage(), stdout);
    return 0;
  }

  std::vector<tintora::ScriptCommand> commands;
  if (options.script) {
    // A folder opens as a stream that reads as empty: it would run as an
    // empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(*options.script, ec))
      return UsageError("cannot read the script " + *options.script + ": it is a folder");
    std::ifstream in(*options.script, std::ios::binary);
    if (!in) return UsageError("cannot read the script " + *options.script);
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return UsageError("cannot read the script " + *options.script);
    auto script = tintora::ParseScript(text.str());
    if (auto* err = std::get_if<tintora::ScriptError>(&script)) {
      std::fprintf(stderr, "tintora: script line %d: %s\n", err->line, err->reason.c_str());
      return 1;
    }
    commands = std::get<std::vector<tintora::ScriptCommand>>(std::move(script));
  }

  // Installed or in the build folder, the program reads its own assets
  // (the log says where it looked when there are none).
  if (platform::AssetFolder::Root().empty()) return 1;

  const auto dataDir = platform::DataFolder::Resolve(options.dataDir);
  if (!dataDir) {
    std::fprintf(stderr, "tintora: no usable data folder\n");
    return 1;
  }

  std::unique_ptr<platform::Engine> engine;
  try {
    engine = std::make_unique<platform::Engine>(platform::EngineDesc{
        .window = platform::WindowDesc{.width = options.windowWidth,
                                       .height = options.windowHeight,
                                       .headless = options.headless,
                                       // The layout is a portrait phone screen (1080×1920): a wider
                                       // window shows it centred at the largest size that fits.
                                       .maxAspect = 9.f / 16.f},
        .fixedDt = options.fixedDt});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tintora: %s\n", e.what());
    return 1;
  }

  // The settings live in the data folder; without a store the app runs with
  // settings that are not kept.
  std::unique_ptr<platform::PreferenceStore> preferences =
      platform::PreferenceStore::Open(platform::DataFolder::PreferenceFile(*dataDir));
  if (!preferences) platform::log::Warn("app.no_preferences", "running without a preference store");
  tintora::SoundManager::SetPreferences(preferences.get());
  tintora::TextureStore::SetStore(preferences.get());
  platform::Service<platform::PreferenceStore>::Set(preferences.get());
  tintora::DrawManager::ArtFolder = *dataDir / "My Art";

  // The phone's services, as the desktop has them. A headless run has no
  // desktop to open addresses on: they are logged instead.
  platform::DesktopUrlOpener desktopUrls;
  platform::RecordingUrlOpener loggedUrls;
  platform::ServiceScope<platform::UrlOpener> urls(options.headless ? static_cast<platform::UrlOpener&>(loggedUrls)
                                                                    : desktopUrls);
  platform::DesktopReachability reachability(options.offline);
  platform::ServiceScope<platform::Reachability> network(reachability);

  // Adverts and reminders. The desktop's adverts come from the built-in test
  // network, whose behaviour the scene sets and TINTORA_TEST_ADS overrides;
  // a headless run schedules no reminders on the desktop, it logs them.
  platform::DesktopAdvertising testAdverts(*engine);
  if (const char* adsOverride = std::getenv(platform::kTestAdsVariable)) {
    std::string why;
    if (!testAdverts.SetOverride(adsOverride, &why)) {
      engine.reset();
      return UsageError(why);
    }
  }
  platform::ServiceScope<platform::Advertising> adverts(testAdverts);
  platform::DesktopNotifications desktopReminders;
  platform::RecordingNotifications loggedReminders;
  platform::ServiceScope<platform::Notifications> reminders(
      options.headless ? static_cast<platform::Notifications&>(loggedReminders) : desktopReminders);
  // Saving and sharing. Saved pictures are copied into the user's pictures
  // folder; the share sheet lists the desktop's programs for the file, and a
  // headless run starts none of them (each choice is logged). The storage
  // permission is granted, unless --deny-storage: then the user has refused
  // it and refuses the app's first request too, and grants the next one
  // (the rationale window's "Yes").
  platform::DataFolder::SetPersistent(*dataDir);
  platform::DesktopGallery gallery(platform::DataFolder::kApplication);
  platform::ServiceScope<platform::GalleryBridge> galleryScope(gallery);
  platform::DesktopShareSheet shareSheet({.launch = !options.headless});
  platform::ServiceScope<platform::ShareSheet> shareScope(shareSheet);
  platform::DesktopPermissions desktopPermissions;
  platform::ScriptedPermissions storageRefused;
  storageRefused.answers = {false, true};
  platform::ServiceScope<platform::Permissions> permissions(
      options.denyStorage ? static_cast<platform::Permissions&>(storageRefused) : desktopPermissions);

  tintora::RegisterAllTypes();
  // A scene file that does not load is a fault of the build: stop at once.
  std::optional<std::string> sceneFailure;
  platform::RegisterSceneFiles(engine->scenes(), platform::ComponentRegistry::Default(),
                               platform::SceneFilesDesc{.onError = [&](const platform::SceneLoadResult& r) {
                                 sceneFailure = r.Message();
                                 engine->RequestQuit();
                               }});
  engine->scenes().Register("Demo", tintora::BuildDemoScene);
  if (!engine->scenes().Has(options.scene)) {
    engine.reset();
    return UsageError(tintora::UnknownSceneMessage(options.scene, platform::SceneFolder()));
  }
  // The immediate-mode GUI (the storage permission's rationale window), in
  // the UI's font with rounded corners; it goes before the engine.
  auto gui = std::make_unique<platform::ImGuiPass>(
      *engine, platform::ImGuiPassDesc{.fontFile = platform::FontCache::DefaultFontFile(),
                                       .fontPixels = 15,
                                       .light = true,
                                       .rounding = 6,
                                       .ink = platform::Color{0x4A / 255.f, 0x3F / 255.f, 0x6B / 255.f, 1},
                                       .paper = platform::Color::White(),
                                       .accent = platform::Color{0xE6 / 255.f, 0xDA / 255.f, 1, 1}});

  engine->scenes().LoadScene(options.scene);

  std::unique_ptr<tintora::ScriptPlayer> player;
  if (options.script) {
    player = std::make_unique<tintora::ScriptPlayer>(
        *engine, std::move(commands), *dataDir,
        [&](const std::string& path) { return tintora::LocateObject(engine->scenes(), path); },
        [&](const std::string& path) { return tintora::ObjectOnScreen(engine->scenes(), path); },
        [&](const std::filesystem::path& file, std::optional<platform::Rect> area) {
          return tintora::SaveScreenshot(*engine->window(), file, area);
        });
  }

  // The final screenshot is taken from the last frame rendered.
  bool screenshotFailed = false;
  if (options.screenshot) {
    engine->AddHook(platform::FramePhase::AfterRender, [&] {
      const bool last = engine->quitRequested() ||
                        (options.frames && engine->clock().frameCount() >= *options.frames);
      if (last && !tintora::SaveScreenshot(*engine->window(), *options.screenshot)) screenshotFailed = true;
    });
  }

  while (!sceneFailure && engine->Frame()) {
    if (options.frames && engine->clock().frameCount() >= *options.frames) break;
    // Without a display nobody can close the window: a finished script ends the run.
    if (player && options.headless && player->finished()) engine->RequestQuit();
  }

  int code = 0;
  if (sceneFailure) {
    std::fprintf(stderr, "tintora: the scene does not load:\n%s\n", sceneFailure->c_str());
    code = 1;
  }
  if (player && player->failure()) {
    std::fprintf(stderr, "tintora: %s\n", player->failure()->c_str());
    code = 1;
  }
  if (screenshotFailed) {
    std::fprintf(stderr, "tintora: could not write the screenshot %s\n", options.screenshot->c_str());
    code = 1;
  }
  // Scenes go before the store their components write to.
  player.reset();
  gui.reset();
  engine.reset();
  tintora::SoundManager::SetPreferences(nullptr);
  tintora::TextureStore::SetStore(nullptr);
  platform::Service<platform::PreferenceStore>::Set(nullptr);
  platform::DataFolder::SetPersistent({});
  return code;
}
