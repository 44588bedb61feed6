/*
 * Puts the sprite on the object's own image component and does nothing without one.
 */
#include "painting/select_sticker.h"

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"

namespace tintora {

void SelectSticker::Show(const platform::Sprite& sprite) {
  if (auto* img = object().GetComponent<platform::Image>()) img->sprite = sprite;
}

}  // namespace tintora
