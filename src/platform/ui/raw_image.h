// A raw image element: shows a texture or render target through a uv
// rectangle over its layout rectangle, tinted by its colour (a pattern
// swatch, a picture view, a thumbnail).
#pragma once

#include "platform/ui/graphic.h"

namespace platform {

class TextureSource;

class RawImage : public Graphic {
 public:
  const TextureSource* texture = nullptr;
  Rect uvRect{0, 0, 1, 1};

  void Paint(UiPainter& painter) override;
};

}  // namespace platform
