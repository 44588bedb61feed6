// Drawing of canvases: the screen canvases as graphics overlays, in sort
// order after the cameras.
#include "platform/core/engine.h"
#include "platform/gfx/camera.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/render_target.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_raycast.h"

namespace platform {

// The size set up by RenderInto wins over the camera's, and the camera's over the screen's. When
// RenderInto was given nullptr the screen size stands, even for a camera canvas. Scale factor and
// layout size follow from this value.
Vec2 Canvas::targetPixelSize() const {
  Vec2i s = ScreenSize();
  if (renderingIntoActive_) {
    if (renderingInto_) s = {renderingInto_->width(), renderingInto_->height()};
  } else if (const Camera* cam = camera_.Get(); cam && renderMode == RenderMode::ScreenSpaceCamera) {
    s = cam->pixelSize();
  }
  return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

bool Canvas::ScreenToTarget(Vec2 screen, Vec2& target) const {
  // A camera canvas drawn into a texture is not on the screen.
  if (renderMode == RenderMode::ScreenSpaceCamera) {
    const Camera* cam = camera_.Get();
    if (!cam || cam->targetTexture) return false;
  }
  target = screen;
  return true;
}

void Canvas::SetCamera(Camera* camera) { camera_ = camera; }

Camera* Canvas::worldCamera() const { return camera_.Get(); }

void Canvas::Draw(const CameraView& view) {
  if (renderMode != RenderMode::ScreenSpaceCamera || !isRootCanvas() || view.camera != camera_.Get()) return;
  UiPainter painter;
  Paint(painter);
}

void Canvas::RegisterDrawing() {
  // Removing the old overlay first lets this be called again at will without the canvas being
  // drawn twice.
  UnregisterDrawing();
  if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
  if (!Engine::Exists() || !Engine::Current().window()) return;  // no GL: nothing to draw
  registeredOrder_ = sortOrder;
  // The callback holds a bare `this`, so the overlay must be gone before the canvas is; Disabled
  // sees to that.
  overlayId_ = Graphics::AddOverlay(sortOrder, [this] {
    UiPainter painter;
    Paint(painter);
  });
}

void Canvas::UnregisterDrawing() {
  if (overlayId_) Graphics::RemoveOverlay(overlayId_);
  // Zero means that no overlay is registered, which is what LateUpdate tests.
  overlayId_ = 0;
}

void Canvas::LateUpdate() {
  // The overlay order follows sortOrder and the render mode.
  const bool wantOverlay = renderMode == RenderMode::ScreenSpaceOverlay && isRootCanvas();
  // Fields such as sortOrder are public and change without notice, so they are compared each
  // frame: an overlay registered at order 0 is registered anew once sortOrder reads 5.
  if (wantOverlay != (overlayId_ != 0) || (overlayId_ && registeredOrder_ != sortOrder)) RegisterDrawing();
}

void Canvas::Paint(UiPainter& painter) {
  WalkCanvasGraphics(*this, [&](Graphic& g, const Rect& clip, bool clipped) {
    painter.SetClip(clipped ? std::optional<Rect>(clip) : std::nullopt);
    g.Paint(painter);
  });
  // The last element's clip must not stay on the painter for whatever is drawn with it next.
  painter.SetClip(std::nullopt);
}

void Canvas::RenderInto(RenderTarget* target) {
  RenderTarget* before = RenderTarget::Active();
  renderingInto_ = target;
  // This flag is separate from the pointer because nullptr is a valid target, the screen. Both are
  // set before Paint, which needs the new size for its layout, and cleared after it.
  renderingIntoActive_ = true;
  RenderTarget::SetActive(target);
  UiPainter painter;
  Paint(painter);
  RenderTarget::SetActive(before);
  renderingIntoActive_ = false;
  renderingInto_ = nullptr;
}

}  // namespace platform
