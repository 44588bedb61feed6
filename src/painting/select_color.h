// A colour swatch of the fill, brush and pen palettes. Clicking it makes its
// image's colour the paint colour (DrawManager::color_), raises it above its
// siblings and deselects them; with the brush tool it also slides the
// brush-size panel in. Clicking the swatch that is already selected only
// leaves zoom mode. The palette remembers its selection, so the restore step
// can send the same colour again when the palette comes back.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/event_handlers.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform

namespace tintora {

class SelectColor : public platform::Component, public platform::IPointerClickHandler {
 public:
  // The coloured image (set in the layout); its colour is the swatch's colour.
  platform::Image* image_ = nullptr;
  // The swatch's own layout rectangle, stored by the click handler.
  platform::RectTransform* rectTransform = nullptr;
  // This is the selected swatch of its palette.
  bool Selected = false;

  // Gives the swatch its colour (channels 0..1).
  void SetColor(platform::Color color);
  // The colour the swatch stands for (white without an image).
  platform::Color color() const;

  void OnPointerClick(platform::PointerEventData& data) override { Click(&data); }
  // The click handler; the restore step calls it with no event.
  void Click(const platform::PointerEventData* data);
};

}  // namespace tintora
