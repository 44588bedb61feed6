/*
 * Forwards each handle call to the tween manager by id; the handle holds no pointer to the tween.
 * The manager looks the id up on each call, so the id of an ended tween, or the 0 of a
 * default-made handle, changes nothing, while setters still return the handle for chaining.
 */
#include "platform/tween/tween.h"

#include <utility>

#include "platform/core/engine.h"
#include "platform/tween/tween_manager.h"

namespace platform {
namespace {

// Handles may outlive the engine (a component's destructor); then they do nothing.
TweenManager* Manager() { return Engine::Exists() ? &TweenManager::Get() : nullptr; }

}  // namespace

Tween& Tween::SetEase(Ease ease, std::optional<float> parameter) {
  if (TweenManager* m = Manager()) m->SetEase(id_, ease, parameter);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenManager* m = Manager()) m->SetDelay(id_, seconds);
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (TweenManager* m = Manager()) m->SetUnscaled(id_, unscaled);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
  if (TweenManager* m = Manager()) m->SetOnComplete(id_, std::move(action));
  return *this;
}

// With complete, the completion action runs inside this call, before it returns.
void Tween::Kill(bool complete) {
  if (TweenManager* m = Manager()) m->KillTween(id_, complete);
}

bool Tween::IsActive() const {
  TweenManager* m = Manager();
  return m && m->IsActive(id_);
}

bool Tween::IsPlaying() const {
  TweenManager* m = Manager();
  return m && m->IsPlaying(id_);
}

}  // namespace platform
