/*
 * Picks a promoted app's icon at random, then turns the image behind it and counts the time to the
 * next pick, both by the ambient step, with the app list read afresh from ImageManager at each
 * use.
 */
#include "catalogue/animated_more_game.h"

#include <cmath>

#include "catalogue/records/image_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/image.h"

namespace tintora {

bool AnimatedMoreGame::HasGames() { return ImageManager::instance && !ImageManager::instance->moreGame.empty(); }

// The list must not be empty, since the upper bound would become -1; both callers check HasGames
// first.
void AnimatedMoreGame::ShowRandomIcon() {
  const auto& games = ImageManager::instance->moreGame;
  const int r = std::uniform_int_distribution<int>(0, static_cast<int>(games.size()) - 1)(random_);
  if (icon) icon->sprite = games[static_cast<std::size_t>(r)].Icon;
}

void AnimatedMoreGame::Started() {
  if (!HasGames()) {
    if (Sol) Sol->object().SetActive(false);
    return;
  }
  ShowRandomIcon();
}

void AnimatedMoreGame::Update() {
  if (!HasGames()) return;
  // The slow spin and the timer are ambient motion (see Engine).
  platform::Engine& engine = platform::Engine::Current();
  // Asked for before the dt test, so a frame without an ambient step still requests the next.
  engine.RequestAmbientFrame();
  const float dt = engine.ambientDeltaTime();
  if (dt <= 0) return;
  // Only this frame's step is reduced modulo 180; the angle keeps growing.
  Rotation += std::fmod(Speed * dt, 180.f);
  if (Sol) Sol->object().transform.localEulerAngles = {0, 0, Rotation};
  CurrentTime += dt;
  if (CurrentTime > TimeBetween) {
    if (auto* animator = object().GetComponent<platform::Animator>()) animator->SetTrigger("Pressed");
    ShowRandomIcon();
    CurrentTime = 0;
  }
}

}  // namespace tintora
