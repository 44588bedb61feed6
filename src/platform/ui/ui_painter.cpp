#include "platform/ui/ui_painter.h"

#include <cmath>

#include "platform/gfx/graphics.h"

namespace platform {

void UiPainter::Quad(const std::array<Vec2, 4>& corners, Rect uv, Color color, const TextureSource* texture,
                     Material* material) {
  if (clippedAway() || color.a <= 0) return;
  QuadDraw q{.corners = corners, .uv = uv, .color = color, .texture = texture, .material = material};
  if (clip_) {
    // Whole pixels whose centres lie inside the clip.
    const int x0 = static_cast<int>(std::lround(clip_->x)), y0 = static_cast<int>(std::lround(clip_->y));
    const int x1 = static_cast<int>(std::lround(clip_->xMax())), y1 = static_cast<int>(std::lround(clip_->yMax()));
    q.scissor = RectInt{x0, y0, x1 - x0, y1 - y0};
  }
  Graphics::DrawQuad(q);
  ++quads_;
}

}  // namespace platform
