// A text label: a UTF-8 string drawn with a TrueType font at a size in
// canvas units, tinted by its colour and placed in its rectangle by its
// alignment. Lines wrap at the rectangle's width unless wrapping is off. The
// string is rendered (white, SDL_ttf) into a texture at the canvas's pixel
// scale when the text, font, size, wrap width or scale changes, and only
// then; colour changes only tint.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/graphic.h"

namespace platform {

class Texture;

class Text : public Graphic {
 public:
  enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

  Text();
  ~Text() override;

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // A font file (relative to assets/, or absolute); "" is the default UI font.
  std::string font;
  int fontSize = 14;
  Alignment alignment = Alignment::UpperLeft;
  bool wrap = true;

  // The texture of the last rendering, or nullptr (nothing drawn yet, or
  // empty text).
  const Texture* renderedTexture() const { return texture_.get(); }
  // How many times the string was rendered, for checks that it is not
  // rendered every frame.
  int renderCount() const { return renders_; }

  void Paint(UiPainter& painter) override;

 protected:
  void Destroyed() override;

 private:
  // Renders again when anything that shapes the pixels changed.
  void Refresh(float pixelScale, float rectWidth);

  std::string text_;
  std::unique_ptr<Texture> texture_;
  float pixelScale_ = 0;  // target pixels per canvas unit of the texture
  // What the texture was made from.
  std::string madeText_, madeFont_;
  int madeSize_ = 0, madeWrap_ = 0, madeAlign_ = -1;
  int renders_ = 0;
};

}  // namespace platform
