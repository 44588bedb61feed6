/*
 * Stores a swatch's image and sends it to its material when chosen.
 */
#include "painting/texture_swatch.h"

#include "platform/gfx/material.h"

namespace tintora {

void TextureSwatch::SetImage(const platform::Sprite& sprite, platform::Material* m) {
  Show(sprite);
  // Assigns through the returned reference into the subclass's own field.
  texture() = sprite.texture;
  Mat = m;
}

void TextureSwatch::Apply(PaintControls& /*controls*/) {
  if (Mat) Mat->SetTexture(parameter_, image());
}

}  // namespace tintora
