// TEMPORARY until gfx lands
#include "platform/ui/canvas.h"
namespace platform {
Vec2 Canvas::targetPixelSize() const { auto s = ScreenSize(); return {float(s.x), float(s.y)}; }
bool Canvas::ScreenToTarget(Vec2 screen, Vec2& target) const { target = screen; return renderMode == RenderMode::ScreenSpaceOverlay; }
void Canvas::RegisterDrawing() {}
void Canvas::UnregisterDrawing() {}
void Canvas::Draw(UiPainter&) {}
}
