// A pattern swatch of the pattern palette: shows its pattern tile in a raw
// image and, when clicked, sends the tile to the paint material as
// "_PatterneTex", raises itself above its siblings and slides the brush-size
// panel in. Clicking the swatch that is already selected only leaves zoom
// mode.
#pragma once

#include "painting/texture_swatch.h"

namespace tintora {

class SelectPattern : public TextureSwatch {
 public:
  SelectPattern() : TextureSwatch("_PatterneTex", true) {}
  // The pattern tile sent to the paint material.
  const platform::TextureSource* PatternTex = nullptr;

 protected:
  const platform::TextureSource*& texture() override { return PatternTex; }
  void Show(const platform::Sprite& sprite) override;
};

}  // namespace tintora
