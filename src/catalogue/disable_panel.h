// The full-screen fade overlay of the main scene. Every screen change of the
// main flow runs through Test: the overlay starts catching input, fades in
// over 1 s to cover the screen, runs the change while the screen is covered,
// fades out over 1 s, runs the end action and lets input through again.
// Whether the overlay image catches input doubles as "a screen change is
// running", which the back buttons read. Several fades may run at once
// (a rewarded unlock during a fade): input stays caught until the last one
// has ended.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace platform {
class Image;
}

namespace tintora {

class DisablePanel : public platform::Component {
 public:
  static inline DisablePanel* instance = nullptr;

  // Seconds each half of the fade takes.
  static constexpr float kFadeSeconds = 1.f;

  // The overlay over the whole screen, above every panel; transparent and
  // not catching input while idle. Its colour comes from the scene.
  platform::Image* image = nullptr;

  // Starts the fade sequence and returns at once. BetweenFade runs at the
  // fully covered moment, OncompleteFade once the overlay is clear again;
  // either may be empty. StarDelay seconds pass first (0: until the next frame).
  void Test(std::function<void()> BetweenFade = {}, std::function<void()> OncompleteFade = {}, float StarDelay = 0);
  // Makes the overlay catch input, or stop catching it.
  void Active();
  void Desactive();

 protected:
  void Created() override;
  void Disabled() override;
  void Destroyed() override;

 private:
  int running_ = 0;  // fades under way
  platform::Routine Fade(std::function<void()> between, std::function<void()> complete, float delay);
};

}  // namespace tintora
