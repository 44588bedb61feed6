#include "platform/ui/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/graphics.h"

namespace platform {

void UiPainter::Quad(const std::array<Vec2, 4>& corners, Rect uv, Color color, const TextureSource* texture,
                     Material* material, bool image) {
  if (clippedAway() || color.a <= 0) return;
  QuadDraw q{.corners = corners, .uv = uv, .color = color, .texture = texture, .material = material, .atlas = image};
  if (clip_) {
    // Whole pixels whose centres lie inside the clip.
    const int x0 = static_cast<int>(std::lround(clip_->x)), y0 = static_cast<int>(std::lround(clip_->y));
    const int x1 = static_cast<int>(std::lround(clip_->xMax())), y1 = static_cast<int>(std::lround(clip_->yMax()));
    q.scissor = RectInt{x0, y0, x1 - x0, y1 - y0};
    // A quad wholly outside the clip changes no pixel: it is not drawn, so
    // the texture of a thumbnail scrolled out of view is not even asked for.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
      minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    if (maxX <= static_cast<float>(x0) || minX >= static_cast<float>(x1) || maxY <= static_cast<float>(y0) ||
        minY >= static_cast<float>(y1))
      return;
  }
  Graphics::DrawQuad(q);
  ++quads_;
}

}  // namespace platform
