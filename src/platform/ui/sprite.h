// A sprite: part of a texture that an Image shows, in texture pixels. A zero
// rectangle stands for the whole texture. The texture is not owned; the
// scene (or whoever made it) keeps it alive while images show it.
#pragma once

#include "platform/core/math.h"

namespace platform {

class TextureSource;

struct Sprite {
  const TextureSource* texture = nullptr;
  Rect rect;  // pixels, from the bottom-left; zero size: the whole texture

  explicit operator bool() const { return texture != nullptr; }
  // The sprite's size in pixels.
  Vec2 size() const;
  // Its rectangle as texture coordinates (0..1).
  Rect uvRect() const;
};

}  // namespace platform
