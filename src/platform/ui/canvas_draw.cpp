// Drawing of canvases: the screen canvases as graphics overlays, in sort
// order after the cameras.
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_raycast.h"

namespace platform {

Vec2 Canvas::targetPixelSize() const {
  if (renderMode == RenderMode::ScreenSpaceCamera && drawTarget_)
    return {static_cast<float>(drawTarget_->width()), static_cast<float>(drawTarget_->height())};
  const Vec2i s = ScreenSize();
  return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

bool Canvas::ScreenToTarget(Vec2 screen, Vec2& target) const {
  if (renderMode == RenderMode::ScreenSpaceCamera && drawTarget_) return false;
  target = screen;
  return true;
}

void Canvas::RegisterDrawing() {
  UnregisterDrawing();
  if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
  if (!Engine::Exists() || !Engine::Current().window()) return;  // no GL: nothing to draw
  registeredOrder_ = sortOrder;
  overlayId_ = Graphics::AddOverlay(sortOrder, [this] {
    UiPainter painter;
    Draw(painter);
  });
}

void Canvas::UnregisterDrawing() {
  if (overlayId_) Graphics::RemoveOverlay(overlayId_);
  overlayId_ = 0;
}

void Canvas::LateUpdate() {
  // The overlay order follows sortOrder and the render mode.
  const bool wantOverlay = renderMode == RenderMode::ScreenSpaceOverlay && isRootCanvas();
  if (wantOverlay != (overlayId_ != 0) || (overlayId_ && registeredOrder_ != sortOrder)) RegisterDrawing();
}

void Canvas::Draw(UiPainter& painter) {
  WalkCanvasGraphics(*this, [&](Graphic& g, const Rect& clip, bool clipped) {
    painter.SetClip(clipped ? std::optional<Rect>(clip) : std::nullopt);
    g.Paint(painter);
  });
  painter.SetClip(std::nullopt);
}

void Canvas::RenderInto(RenderTarget* target) {
  RenderTarget* before = RenderTarget::Active();
  RenderTarget* keep = drawTarget_;
  drawTarget_ = target;
  RenderTarget::SetActive(target);
  UiPainter painter;
  Draw(painter);
  RenderTarget::SetActive(before);
  drawTarget_ = keep;
}

}  // namespace platform
