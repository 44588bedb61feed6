#include "platform/gfx/screen_fill.h"

#include "platform/gfx/gl_api.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/window.h"

namespace platform {

void ClearScreen(Color c) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void FillScreenRect(Rect r, Color c) {
  if (r.width <= 0 || r.height <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Vec2i origin;
  if (Engine::Exists())
    if (Window* w = Engine::Current().window()) origin = w->areaOrigin();
  glEnable(GL_SCISSOR_TEST);
  glScissor(origin.x + static_cast<GLint>(std::lround(r.x)), origin.y + static_cast<GLint>(std::lround(r.y)),
            static_cast<GLsizei>(std::lround(r.width)), static_cast<GLsizei>(std::lround(r.height)));
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

std::vector<std::uint8_t> ReadScreenPixels(const Window& window, int& width, int& height) {
  const Vec2i s = window.drawableSize();
  width = s.x;
  height = s.y;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

std::string GlVersion() {
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return v ? v : "";
}

}  // namespace platform
