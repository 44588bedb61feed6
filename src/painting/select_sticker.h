// A sticker swatch of the sticker palette: shows its sticker in an image
// and, when clicked, sends the sticker to the paint material as
// "_BrushTex" and raises itself above its siblings (the size panel stays
// out: stickers have a fixed size). Clicking the swatch that is already
// selected only leaves zoom mode.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/sprite.h"

namespace platform {
class Image;
class Material;
class RectTransform;
class TextureSource;
}  // namespace platform

namespace tintora {

class SelectSticker : public platform::Component, public platform::IPointerClickHandler {
 public:
  // The sticker stamp sent to the paint material.
  const platform::TextureSource* StickerTex = nullptr;
  // This is the selected swatch of its palette.
  bool Selected = false;
  // The swatch's own layout rectangle, stored by the click handler.
  platform::RectTransform* rectTransform = nullptr;
  // The paint material the swatch writes to (not owned).
  platform::Material* Mat = nullptr;

  // Shows `sprite` on the swatch and makes its texture the stamp sent to `m`.
  void SetImage(const platform::Sprite& sprite, platform::Material* m);

  void OnPointerClick(platform::PointerEventData& data) override { Click(&data); }
  // The click handler; the restore step calls it with no event.
  void Click(const platform::PointerEventData* data);

 private:
  // The swatch's image, on the same object.
  platform::Image* image() const;
};

}  // namespace tintora
