/*
 * Keeps the list of enabled canvases and derives a canvas's scale, size and pixel mapping from its
 * target. Enabling adds the canvas to the list and registers its drawing; disabling undoes both.
 * ActiveRootCanvases filters and sorts that list, while size and CanvasToTarget both build on
 * targetPixelSize and ScaleFactor, so the two agree.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {
std::vector<Canvas*>& Enabled() {
  static std::vector<Canvas*> list;
  return list;
}
unsigned long long g_serial = 0;
Vec2i g_headlessScreen{540, 960};
}  // namespace

// The list function is called by its full namespace because this member has the same name and
// would hide it.
void Canvas::Enabled() {
  enableSerial_ = ++g_serial;
  ::platform::Enabled().push_back(this);
  if (!object().GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
  RegisterDrawing();
}

void Canvas::Disabled() {
  UnregisterDrawing();
  std::erase(::platform::Enabled(), this);
}

bool Canvas::isRootCanvas() const {
  for (SceneObject* o = object().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

Vec2i Canvas::ScreenSize() {
  if (Engine::Exists())
    if (Window* w = Engine::Current().window()) return w->size();
  return g_headlessScreen;
}

void Canvas::SetScreenSizeWithoutWindow(Vec2i size) { g_headlessScreen = size; }

float Canvas::ScaleFactor() const {
  if (const CanvasScaler* s = object().GetComponent<CanvasScaler>(); s && s->enabled())
    return s->ScaleFactorFor(targetPixelSize());
  // A zero or negative factor becomes 1, so size() does not divide by zero here.
  return scaleFactor > 0 ? scaleFactor : 1;
}

Vec2 Canvas::size() const {
  const Vec2 t = targetPixelSize();
  return t / ScaleFactor();
}

Mat4 Canvas::CanvasToTarget() const {
  const Vec2 t = targetPixelSize();
  const RectTransform* rt = object().GetComponent<RectTransform>();
  const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
  const float k = ScaleFactor();
  // With a centred pivot, a 1080×1920 target and a factor of 2, local (0, 0) lands on pixel (540,
  // 960) and local (10, 0) on (560, 960).
  return Mat4::Translate({pivot.x * t.x, pivot.y * t.y, 0}) * Mat4::Scale({k, k, 1});
}

std::vector<Canvas*> Canvas::ActiveRootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : ::platform::Enabled())
    if (c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->enableSerial_ < b->enableSerial_;
  });
  return out;
}

}  // namespace platform
