/*
 * Runs the splash as one routine: two pauses, then a loop that copies the load's progress to the
 * bar each frame until it is full.
 */
#include "catalogue/splash_manager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace tintora {

void SplashManager::Created() {
  if (ProgressBar) ProgressBar->SetActive(false);
}

void SplashManager::Started() { StartRoutine(Load()); }

platform::Routine SplashManager::Load() {
  co_await platform::WaitSeconds(kPauseSeconds);
  if (ProgressBar) ProgressBar->SetActive(true);
  co_await platform::WaitSeconds(kPauseSeconds);
  std::shared_ptr<platform::AsyncLoad> load = platform::Engine::Current().scenes().LoadSceneAsync(scene);
  if (!load) {
    platform::log::Error("splash.no_scene", "the splash cannot load the scene \"" + scene + "\"");
    co_return;
  }
  load->allowSceneActivation = false;
  while (true) {
    // Tested before the update below, so the full bar gets a frame on screen before activation.
    if (progress_ >= 1) {
      load->allowSceneActivation = true;
      co_return;
    }
    // A load progress of 0.45 shows as 0.5, and 0.9 already fills the bar.
    progress_ = std::clamp(load->progress() / 0.9f, 0.f, 1.f);
    if (fill) fill->SetFillAmount(progress_);
    co_await platform::NextFrame();
  }
}

}  // namespace tintora
