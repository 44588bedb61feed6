// A sticker swatch of the sticker palette: shows its sticker in an image
// and, when clicked, sends the sticker to the paint material as
// "_BrushTex" and raises itself above its siblings (the size panel stays
// out: stickers have a fixed size). Clicking the swatch that is already
// selected only leaves zoom mode.
#pragma once

#include "painting/texture_swatch.h"

namespace tintora {

class SelectSticker : public TextureSwatch {
 public:
  SelectSticker() : TextureSwatch("_BrushTex", false) {}
  // The sticker stamp sent to the paint material.
  const platform::TextureSource* StickerTex = nullptr;

 protected:
  const platform::TextureSource*& texture() override { return StickerTex; }
  void Show(const platform::Sprite& sprite) override;
};

}  // namespace tintora
