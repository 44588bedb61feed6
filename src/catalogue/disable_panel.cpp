/*
 * Runs a screen change as a coroutine: Test hands two callbacks to Fade, which blocks input,
 * waits, then tweens the overlay's alpha to 1 and back to 0, with one callback run as each tween
 * completes. running_ counts the fades under way.
 */
#include "catalogue/disable_panel.h"

#include "platform/tween/tweens.h"
#include "platform/ui/image.h"

namespace tintora {

void DisablePanel::Created() { instance = this; }

// Hiding the overlay stops its fades (their routines end with it).
void DisablePanel::Disabled() { running_ = 0; }

// A newer panel may already have taken the slot, and its pointer must stay.
void DisablePanel::Destroyed() {
  if (instance == this) instance = nullptr;
}

void DisablePanel::Active() {
  if (image) image->raycastTarget = true;
}

void DisablePanel::Desactive() {
  if (image) image->raycastTarget = false;
}

void DisablePanel::Test(std::function<void()> BetweenFade, std::function<void()> OncompleteFade, float StarDelay) {
  StartRoutine(Fade(std::move(BetweenFade), std::move(OncompleteFade), StarDelay));
}

// The callbacks are taken by value, so they live in the coroutine's frame after Test has returned.
platform::Routine DisablePanel::Fade(std::function<void()> between, std::function<void()> complete, float delay) {
  ++running_;
  Active();
  if (delay > 0) co_await platform::WaitSeconds(delay);
  else co_await platform::NextFrame();
  if (!image) {
    // Nothing to fade: the change and the end still happen, in order.
    if (between) between();
    if (complete) complete();
    if (--running_ == 0) Desactive();
    co_return;
  }
  platform::Image* overlay = image;
  auto get = [overlay] { return overlay->color; };
  auto set = [overlay](platform::Color c) { overlay->color = c; };
  platform::Tween in = platform::TweenAlpha(platform::Handle<platform::Object>(*overlay), get, set, 1.f, kFadeSeconds)
                           .OnComplete([between] {
                             if (between) between();
                           });
  co_await platform::WaitUntil([in] { return !in.IsActive(); });
  platform::Tween out = platform::TweenAlpha(platform::Handle<platform::Object>(*overlay), get, set, 0.f, kFadeSeconds)
                            .OnComplete([complete] {
                              if (complete) complete();
                            });
  co_await platform::WaitUntil([out] { return !out.IsActive(); });
  // With two fades overlapping the count goes 2, 1, 0, and the last to end releases the input.
  if (--running_ == 0) Desactive();
}

}  // namespace tintora
