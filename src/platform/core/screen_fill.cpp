/*
 * Paints plain colours into the default framebuffer with glClear, a rectangle being cut out by the
 * scissor box. Both functions leave framebuffer 0 bound and the scissor test off, so a caller
 * drawing elsewhere must bind its own target again.
 */
#include "platform/core/screen_fill.h"

#include <GLES3/gl3.h>

#include <cmath>

#include "platform/core/engine.h"

namespace platform {

void ClearScreen(Color c) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // glClear obeys the scissor test, so a box left enabled would keep part of the screen uncleared.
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

}  // namespace platform
