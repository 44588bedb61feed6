/*
 * Clears and fills the screen through GraphicsContext, and reads its pixels back directly from
 * framebuffer 0.
 */
#include "platform/gfx/screen_fill.h"

#include "platform/gfx/gl_api.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/window.h"
#include "platform/gfx/graphics_context.h"

namespace platform {

void ClearScreen(Color c) { GraphicsContext::Get().ClearScreen(std::nullopt, c, true); }

void FillScreenRect(Rect r, Color c) {
  // An empty or negative rectangle draws nothing.
  if (r.width <= 0 || r.height <= 0) return;
  Vec2i origin;
  if (Engine::Exists())
    if (Window* w = Engine::Current().window()) origin = w->areaOrigin();
  // Position and size are rounded separately, halves away from zero: x 2.5 with an origin of 10
  // starts at 13, and a width of 0.4 becomes 0.
  const RectInt area{origin.x + static_cast<int>(std::lround(r.x)), origin.y + static_cast<int>(std::lround(r.y)),
                     static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
  GraphicsContext::Get().ClearScreen(area, c, false);
}

std::vector<std::uint8_t> ReadScreenPixels(const Window& window, int& width, int& height) {
  if (GraphicsContext* gc = GraphicsContext::IfExists()) gc->FlushRecording();
  const Vec2i s = window.drawableSize();
  width = s.x;
  height = s.y;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Alignment 1 means no row padding, matching the width * height * 4 buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

std::string GlVersion() {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString returns null on failure, which std::string must not be built from.
  return v ? v : "";
}

}  // namespace platform
