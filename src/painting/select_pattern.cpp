#include "painting/select_pattern.h"

#include "platform/core/scene_object.h"
#include "platform/ui/raw_image.h"

namespace tintora {

// The tile in the raw image, as much of its texture as the sprite covers.
void SelectPattern::Show(const platform::Sprite& sprite) {
  if (auto* raw = object().GetComponent<platform::RawImage>()) {
    raw->texture = sprite.texture;
    raw->uvRect = sprite.uvRect();
  }
}

}  // namespace tintora
