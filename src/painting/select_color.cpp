/*
 * The swatch keeps no colour of its own: the image's colour is read at each use, so recolouring
 * the image changes what the next Apply sends.
 */
#include "painting/select_color.h"

#include "painting/paint_controls.h"
#include "platform/ui/image.h"

namespace tintora {

void SelectColor::SetColor(platform::Color color) {
  if (image_) image_->color = color;
}

platform::Color SelectColor::color() const { return image_ ? image_->color : platform::Color::White(); }

bool SelectColor::UsesBrushSize(const PaintControls& controls) const { return controls.drawMode() == DrawMode::Brush; }

void SelectColor::Apply(PaintControls& controls) { controls.SetColor(color()); }

}  // namespace tintora
