#include "platform/tween/tween.h"

#include <utility>

#include "platform/tween/tween_manager.h"

namespace platform {

Tween& Tween::SetEase(Ease ease, std::optional<float> parameter) {
  TweenManager::Get().SetEase(id_, ease, parameter);
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  TweenManager::Get().SetDelay(id_, seconds);
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  TweenManager::Get().SetUnscaled(id_, unscaled);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
  TweenManager::Get().SetOnComplete(id_, std::move(action));
  return *this;
}

void Tween::Kill(bool complete) { TweenManager::Get().KillTween(id_, complete); }

bool Tween::IsActive() const { return TweenManager::Get().IsActive(id_); }

bool Tween::IsPlaying() const { return TweenManager::Get().IsPlaying(id_); }

}  // namespace platform
