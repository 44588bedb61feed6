// The tintora binary: parses the command line, makes the app (the window,
// the preference store, the services, the component types and the scene
// files), builds the first scene and runs the frame loop, optionally driven
// by a script.
//
// A failure that stops the start (no assets, no data folder, no window or
// display, a scene that does not load) is said on stderr and, where a
// display can show it, in a message box: started from the desktop's menu,
// nobody reads stderr. A bad command line only prints the usage (exit 2):
// the menu's entry passes no options, so only a person at a terminal makes
// that mistake.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_runtime.h"
#include "app/object_locator.h"
#include "app/options.h"
#include "app/screenshot.h"
#include "app/script_player.h"
#include "platform/core/asset_folder.h"
#include "platform/core/engine.h"
#include "platform/core/free_memory.h"
#include "platform/core/main_loop.h"
#include "platform/core/start_failure.h"
#include "platform/scene/scene_files.h"
#include "platform/store/data_folder.h"

namespace {

int UsageError(const std::string& reason) {
  std::fprintf(stderr, "tintora: %s\n%s", reason.c_str(), tintora::Usage());
  return 2;
}

// Says why the app does not start (see above); the exit code, 1.
int StartFailure(const tintora::Options& options, const std::string& reason) {
  platform::ReportStartFailure({.program = "tintora", .title = "Tintora could not start", .headless = options.headless},
                               reason);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::LimitAllocatorArenas();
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
  if (platform::AssetFolder::Root().empty())
    return StartFailure(options, "the app's pictures and sounds are missing: no asset folder in " +
                                     platform::AssetFolder::Describe() + ". Reinstall the app.");

  std::string folderProblem;
  const auto dataDir = platform::DataFolder::Resolve(options.dataDir, &folderProblem);
  if (!dataDir) return StartFailure(options, "no usable data folder: " + folderProblem);

  std::string why;
  tintora::AppRuntime::Failure failure = tintora::AppRuntime::Failure::None;
  std::unique_ptr<tintora::AppRuntime> app =
      tintora::AppRuntime::Create({.dataDir = *dataDir,
                                   .width = options.windowWidth,
                                   .height = options.windowHeight,
                                   .headless = options.headless,
                                   .fixedDt = options.fixedDt,
                                   .offline = options.offline,
                                   .denyStorage = options.denyStorage},
                                  why, &failure);
  if (!app) {
    if (failure == tintora::AppRuntime::Failure::TestAds) return UsageError(why);
    if (failure == tintora::AppRuntime::Failure::NoDisplay)
      return StartFailure(options, why + ". Start it in a desktop session, or with --headless to run without a window.");
    return StartFailure(options, why);
  }
  platform::Engine* engine = &app->engine();
  if (!engine->scenes().Has(options.scene)) {
    app.reset();
    return UsageError(tintora::UnknownSceneMessage(options.scene, platform::SceneFolder()));
  }

  engine->scenes().LoadScene(options.scene);

  // What the frames use lives on the heap: in the browser main returns
  // before the first frame (see platform/core/main_loop.h).
  struct Run {
    tintora::Options options;
    std::unique_ptr<tintora::AppRuntime> app;
    std::unique_ptr<tintora::ScriptPlayer> player;
    bool screenshotFailed = false;
  };
  auto run = std::make_shared<Run>();
  run->options = options;
  run->app = std::move(app);
  Run& r = *run;
  if (options.script) {
    r.player = std::make_unique<tintora::ScriptPlayer>(
        *engine, std::move(commands), *dataDir,
        [engine](const std::string& path) { return tintora::LocateObject(engine->scenes(), path); },
        [engine](const std::string& path) { return tintora::ObjectOnScreen(engine->scenes(), path); },
        [engine](const std::filesystem::path& file, std::optional<platform::Rect> area) {
          return tintora::SaveScreenshot(*engine->window(), file, area);
        },
        [engine] { return tintora::ShownGateAnswer(engine->scenes()); });
  }
  // A page's scripts find the app's controls by their object paths.
  platform::ExposeObjectLocator(
      [engine](const std::string& path) { return tintora::ObjectOnScreen(engine->scenes(), path); });

  // The final screenshot is taken from the last frame rendered; a window
  // that does not keep its back buffer across a swap draws that frame anew.
  if (options.screenshot) {
    auto last = [&r, engine] {
      return engine->quitRequested() || (r.options.frames && engine->clock().frameCount() >= *r.options.frames);
    };
    engine->AddHook(platform::FramePhase::Animate, [last, engine] {
      if (last() && !engine->window()->preservesFrames()) engine->RequestRedraw();
    });
    engine->AddHook(platform::FramePhase::AfterRender, [last, &r, engine] {
      if (last() && !tintora::SaveScreenshot(*engine->window(), *r.options.screenshot)) r.screenshotFailed = true;
    });
  }

  static int exitCode = 0;
  platform::RunMainLoop(
      *engine,
      [run, engine] {
        if (run->app->sceneFailure() || !engine->Frame()) return false;
        if (run->options.frames && engine->clock().frameCount() >= *run->options.frames) return false;
        // Without a display nobody can close the window: a finished script ends the run.
        if (run->player && run->options.headless && run->player->finished()) engine->RequestQuit();
        // At rest the app sleeps until something happens; a run of a given
        // number of frames runs them all.
        if (run->options.frames) engine->RequestFrame();
        return true;
      },
      [run] {
        int code = 0;
        if (run->app->sceneFailure())
          code = StartFailure(run->options, "the scene does not load:\n" + *run->app->sceneFailure());
        if (run->player && run->player->failure()) {
          std::fprintf(stderr, "tintora: %s\n", run->player->failure()->c_str());
          code = 1;
        }
        if (run->screenshotFailed) {
          std::fprintf(stderr, "tintora: could not write the screenshot %s\n", run->options.screenshot->c_str());
          code = 1;
        }
        // The script's hooks go before the engine.
        run->player.reset();
        run->app.reset();
        exitCode = code;
        platform::ExitLoop(code);
      });
  return exitCode;
}
