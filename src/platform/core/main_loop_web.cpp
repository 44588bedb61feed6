#include <emscripten.h>

#include <memory>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/main_loop.h"
#include "platform/core/window.h"

namespace platform {
namespace {

struct Loop {
  Engine* engine;
  std::function<bool()> frame;
  std::function<void()> done;
};

// Called by the page before each repaint: a frame runs only when one is
// due, so a page at rest costs one cheap call per repaint.
void Step(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (!loop->engine->FrameDue()) return;
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  std::unique_ptr<Loop> owned(loop);
  owned->done();
}

ObjectLocator& Locator() {
  static ObjectLocator locate;
  return locate;
}

}  // namespace

void RunMainLoop(Engine& engine, std::function<bool()> frame, std::function<void()> done) {
  auto* loop = new Loop{&engine, std::move(frame), std::move(done)};
  // 0 frames a second: the page's own repaint rate. No simulated infinite
  // loop: main returns, and what the loop needs it owns.
  emscripten_set_main_loop_arg(Step, loop, 0, 0);
}

void ExitLoop(int code) {
  log::Info("app: the app has ended (exit code " + std::to_string(code) + ")");
  emscripten_force_exit(code);
}

void ExposeObjectLocator(ObjectLocator locate) { Locator() = std::move(locate); }

}  // namespace platform

// The page's window.tintora.locate calls this: the object's rectangle in
// window points from the top left (the canvas's CSS pixels) into
// out[0..3] (x, y, width, height); 0 when it is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE int tintora_locate(const char* path, float* out) {
  if (!platform::Engine::Exists()) return 0;
  const platform::ObjectLocator& locate = platform::Locator();
  platform::Window* window = platform::Engine::Current().window();
  if (!locate || !path || !out || !window) return 0;
  const std::optional<platform::Rect> r = locate(path);
  if (!r) return 0;
  // Screen rectangles run from the bottom left.
  const platform::Vec2 topLeft = window->ScreenToWindow({r->x, r->yMax()});
  const platform::Vec2 bottomRight = window->ScreenToWindow({r->xMax(), r->y});
  out[0] = topLeft.x;
  out[1] = topLeft.y;
  out[2] = bottomRight.x - topLeft.x;
  out[3] = bottomRight.y - topLeft.y;
  return 1;
}

// The page's visibilitychange and pagehide call this. A hidden page gets no
// more frames, and a closed one no word at all: the app is paused at once,
// outside a frame, so that what it keeps on being sent to the background
// (a finish under way, the draft) is written before the page may go.
extern "C" EMSCRIPTEN_KEEPALIVE void tintora_page_visibility(int hidden) {
  if (platform::Engine::Exists()) platform::Engine::Current().SetPaused(hidden != 0);
}
