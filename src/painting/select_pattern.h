// A pattern swatch of the pattern palette: shows its pattern tile in a raw
// image and, when clicked, sends the tile to the paint material as
// "_PatterneTex", raises itself above its siblings and slides the brush-size
// panel in. Clicking the swatch that is already selected only leaves zoom
// mode.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/sprite.h"

namespace platform {
class Material;
class RawImage;
class RectTransform;
class TextureSource;
}  // namespace platform

namespace tintora {

class SelectPattern : public platform::Component, public platform::IPointerClickHandler {
 public:
  // The pattern tile sent to the paint material.
  const platform::TextureSource* PatternTex = nullptr;
  // This is the selected swatch of its palette.
  bool Selected = false;
  // The swatch's own layout rectangle, stored by the click handler.
  platform::RectTransform* rectTransform = nullptr;
  // The paint material the swatch writes to (not owned).
  platform::Material* Mat = nullptr;

  // Shows `sprite` on the swatch and makes its texture the pattern sent to `m`.
  void SetImage(const platform::Sprite& sprite, platform::Material* m);

  void OnPointerClick(platform::PointerEventData& data) override { Click(&data); }
  // The click handler; the restore step calls it with no event.
  void Click(const platform::PointerEventData* data);

 private:
  // The swatch's raw image, on the same object.
  platform::RawImage* image() const;
};

}  // namespace tintora
