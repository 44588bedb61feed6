// What the paint screen's swatches, tool buttons and camera gestures may
// read and change of the paint tools: the colour, whether touches paint or
// move the camera, the brush-size panel and the palette on show. The paint
// screen's controller implements it and registers itself as `current`
// while it exists; the controls change nothing else of it.
#pragma once

#include "painting/paint_modes.h"
#include "platform/core/math.h"

namespace platform {
class RectTransform;
class SceneObject;
}  // namespace platform

namespace tintora {

class PaintControls {
 public:
  // The paint screen's controls, or nullptr without a paint screen.
  static inline PaintControls* current = nullptr;

  virtual DrawMode drawMode() const = 0;
  virtual Mode mode() const = 0;
  // Zoom: the camera gestures own the touches; Draw: touches paint.
  virtual void SetMode(Mode mode) = 0;
  // The colour the next stroke paints with.
  virtual void SetColor(platform::Color color) = 0;
  // Slides the brush-size panel in (true) or out.
  virtual void Hide_Show_Slider(bool State) = 0;
  // A swatch was chosen: the palette's swatches go back to its baseline and
  // are deselected, and the chosen one is raised.
  virtual void LineUpSwatches(platform::RectTransform& chosen) = 0;
  // Whether `button` is one of the tool bar's tool buttons, and returning
  // those buttons' animations to normal before one plays its press.
  virtual bool IsToolButton(const platform::SceneObject& button) const = 0;
  virtual void DisableAllAnimation() = 0;

 protected:
  ~PaintControls() = default;
};

}  // namespace tintora
