// The part the pattern and sticker swatches share: a swatch standing for
// one image that, when chosen, sends the image to the paint material it was
// given as one named texture parameter.
#pragma once

#include <string_view>

#include "painting/swatch.h"
#include "platform/ui/sprite.h"

namespace platform {
class Material;
class TextureSource;
}  // namespace platform

namespace tintora {

class TextureSwatch : public Swatch {
 public:
  // The paint material the swatch writes to (not owned).
  platform::Material* Mat = nullptr;

  // Shows `sprite` on the swatch and makes its texture the image sent to `m`.
  void SetImage(const platform::Sprite& sprite, platform::Material* m);
  // The image the swatch stands for, and the parameter it goes to.
  const platform::TextureSource* image() { return texture(); }
  std::string_view parameter() const { return parameter_; }

 protected:
  // `parameter`: the material parameter the image goes to; `usesBrushSize`:
  // whether choosing it slides the brush-size panel in.
  TextureSwatch(std::string_view parameter, bool usesBrushSize) : parameter_(parameter), usesBrushSize_(usesBrushSize) {}
  // The field that holds the swatch's image.
  virtual const platform::TextureSource*& texture() = 0;
  // Puts `sprite` on the swatch's own image component.
  virtual void Show(const platform::Sprite& sprite) = 0;

  bool UsesBrushSize(const PaintControls&) const override { return usesBrushSize_; }
  void Apply(PaintControls& controls) override;

 private:
  std::string_view parameter_;
  bool usesBrushSize_;
};

}  // namespace tintora
