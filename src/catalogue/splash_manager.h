// The splash screen's loader: after a second it shows a progress bar, then
// loads the main scene in the background with its activation held back,
// moves the bar with the load's progress, and lets the main scene take over
// on the frame after the bar first shows full.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

namespace tintora {

class SplashManager : public platform::Component {
 public:
  // Seconds before the bar shows, and from then until the load starts.
  static constexpr float kPauseSeconds = 1.f;

  float progress_ = 0;                      // shown progress, 0..1
  platform::Image* fill = nullptr;          // the bar's filling (a filled image)
  platform::SceneObject* ProgressBar = nullptr;  // the whole bar
  std::string scene = "Main";               // the scene loaded

 protected:
  void Created() override;
  void Started() override;

 private:
  platform::Routine Load();
};

}  // namespace tintora
