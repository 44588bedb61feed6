// The base of every UI element that draws: a colour, whether it catches
// rays (takes part in the hit test, and so blocks what lies below it), and
// the material it is drawn with. The colour drawn is `color` times the
// transition tint that a selectable sets (pressed, disabled) times the fade
// alpha that a toggle uses for its check mark.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Material;
class RectTransform;
class UiPainter;

class Graphic : public Component {
 public:
  Graphic();
  ~Graphic() override;

  Color color = Color::White();
  bool raycastTarget = true;

  // The layout rectangle of this element (added when missing).
  RectTransform& rectTransform();
  const RectTransform& rectTransform() const;

  // The material shared with other elements (nullptr: the default UI shader).
  Material* sharedMaterial() const { return sharedMaterial_; }
  void SetMaterial(Material* shared);
  // This element's own copy of its material, made on first use, so that a
  // parameter set on it ("_EffectAmount" to grey one button) changes this
  // element alone. Needs a shared material to copy; nullptr without one.
  Material* materialInstance();
  // What the element is drawn with: its own copy if it has one, else the shared one.
  Material* materialForRendering() const;

  void SetTransitionTint(Color tint) { tint_ = tint; }
  Color transitionTint() const { return tint_; }
  void SetFadeAlpha(float alpha) { fadeAlpha_ = alpha; }
  float fadeAlpha() const { return fadeAlpha_; }
  Color drawColor() const;

  // True when the target-pixel point hits this element (its rectangle).
  virtual bool Raycast(Vec2 targetPoint) const;
  // Draws the element; the painter already holds the clipping rectangle.
  virtual void Paint(UiPainter& painter) { (void)painter; }

 protected:
  void Destroyed() override;

 private:
  Material* sharedMaterial_ = nullptr;
  std::unique_ptr<Material> instance_;
  Color tint_ = Color::White();
  float fadeAlpha_ = 1;
};

}  // namespace platform
