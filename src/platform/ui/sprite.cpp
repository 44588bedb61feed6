/*
 * Works out a sprite's size and texture coordinates, using the whole texture when the rectangle is
 * empty.
 */
#include "platform/ui/sprite.h"

#include "platform/gfx/texture_source.h"

namespace platform {

Vec2 Sprite::size() const {
  if (rect.width > 0 && rect.height > 0) return {rect.width, rect.height};
  if (!texture) return {};
  return {static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Rect Sprite::uvRect() const {
  if (!texture || rect.width <= 0 || rect.height <= 0 || texture->width() <= 0 || texture->height() <= 0)
    return {0, 0, 1, 1};
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // A 64 by 32 rectangle at (128, 0) in a 256 by 128 texture gives {0.5, 0, 0.25, 0.25}.
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace platform
