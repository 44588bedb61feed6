// An image element: shows a sprite (or a plain rectangle without one)
// tinted by its colour over its layout rectangle. Filled images show only a
// part, by fillAmount: a bar that grows from one side, horizontally or
// vertically (a progress bar). With
// preserveAspect the sprite keeps its proportions, centred in the rectangle.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the
  // bottom, 1 from the top.
  int fillOrigin = 0;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();
  // The rectangle the sprite covers in local space (the whole rectangle,
  // or its centred part with preserveAspect).
  Rect DrawRect() const;

  void Paint(UiPainter& painter) override;

 protected:
  // A sprite whose pixels decode on first draw starts decoding on a worker
  // now, so that the draw that follows finds them ready.
  void Enabled() override;

 private:
  float fillAmount_ = 1;
};

}  // namespace platform
