// What every palette swatch does when clicked (colour, pattern and sticker
// swatches alike): touches go back to painting; a swatch that is already
// selected does nothing more; otherwise the click sounds, the brush-size
// panel slides in when the swatch's kind uses a size, the palette lines up
// with this swatch raised, and the swatch's choice is applied.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/event_handlers.h"

namespace platform {
class RectTransform;
}

namespace tintora {

class PaintControls;

class Swatch : public platform::Component, public platform::IPointerClickHandler {
 public:
  // This is the selected swatch of its palette.
  bool Selected = false;
  // The swatch's own layout rectangle, stored by the click handler.
  platform::RectTransform* rectTransform = nullptr;

  void OnPointerClick(platform::PointerEventData& data) override { Click(&data); }
  // The click handler; the restore step calls it with no event.
  void Click(const platform::PointerEventData* data);

 protected:
  // Whether choosing this swatch slides the brush-size panel in.
  virtual bool UsesBrushSize(const PaintControls& controls) const = 0;
  // Sends the swatch's choice where it goes.
  virtual void Apply(PaintControls& controls) = 0;
};

}  // namespace tintora
