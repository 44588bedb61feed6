// A colour swatch of the fill, brush and pen palettes. Clicking it makes its
// image's colour the paint colour, raises it above its siblings and
// deselects them; with the brush tool it also slides the brush-size panel
// in (see Swatch). The palette remembers its selection, so the restore step
// can send the same colour again when the palette comes back.
#pragma once

#include "painting/swatch.h"
#include "platform/core/math.h"

namespace platform {
class Image;
}

namespace tintora {

class SelectColor : public Swatch {
 public:
  // The coloured image (set in the layout); its colour is the swatch's colour.
  platform::Image* image_ = nullptr;

  // Gives the swatch its colour (channels 0..1).
  void SetColor(platform::Color color);
  // The colour the swatch stands for (white without an image).
  platform::Color color() const;

 protected:
  bool UsesBrushSize(const PaintControls& controls) const override;
  void Apply(PaintControls& controls) override;
};

}  // namespace tintora
