#include "catalogue/game_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/gfx/camera.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/raw_image.h"

namespace tintora {

// How long a tap effect copy lives.
constexpr float kTapEffectLifetime = 2.0f;

void GameManager::Created() {
  instance = this;
  platform::log::Info("Star");
}

void GameManager::Destroyed() {
  if (instance == this) instance = nullptr;
}

void GameManager::Select(int id, platform::RawImage* thumbnail) {
  selectedImageID_ = id;
  selectedImage_ = thumbnail;
}

platform::SceneObject* GameManager::ShowTapEffect() {
  return ShowTapEffectAt(platform::Engine::Current().input().mousePosition());
}

platform::SceneObject* GameManager::ShowTapEffectAt(platform::Vec2 screen) {
  if (!EffectOnClick) return nullptr;
  platform::SceneObject* copy = platform::Instantiate(*EffectOnClick, nullptr);
  if (!copy) return nullptr;
  platform::Vec3 world{screen.x, screen.y, 0};
  if (const platform::Camera* cam = platform::Camera::main())
    world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  world.z = 0;
  copy->transform.localPosition = world;
  platform::Destroy(*copy, kTapEffectLifetime);
  return copy;
}

}  // namespace tintora
