/*
 * Keeps the chosen picture's ID and thumbnail together, so that finished artwork reaches the right
 * view and is held under the right ID. It also places the short-lived tap effect in the world.
 */
#include "catalogue/records/selection.h"

#include "platform/core/engine.h"
#include "platform/gfx/camera.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/raw_image.h"

namespace tintora {

// How long a tap effect copy lives.
constexpr float kTapEffectLifetime = 2.0f;

void Selection::Created() { current = this; }

void Selection::Destroyed() {
  // A newer selection may have taken over current, and the end of an older one must not clear it.
  if (current == this) current = nullptr;
}

void Selection::Select(int id, platform::RawImage* thumbnail) {
  selectedImageID_ = id;
  selectedImage_ = thumbnail;
}

void Selection::ShowFinishedArtwork(std::shared_ptr<const platform::TextureSource> artwork) {
  platform::RawImage* thumbnail = SelectedImage();
  if (!thumbnail || !artwork) return;
  // The view gets a bare pointer, so the map entry below must keep the artwork alive. This line
  // comes first because the move empties artwork, and because replacing an entry may free the
  // texture shown until now.
  thumbnail->texture = artwork.get();
  finishedArtwork_[selectedImageID_] = std::move(artwork);
}

platform::SceneObject* Selection::ShowTapEffect() {
  return ShowTapEffectAt(platform::Engine::Current().input().mousePosition());
}

platform::SceneObject* Selection::ShowTapEffectAt(platform::Vec2 screen) {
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
