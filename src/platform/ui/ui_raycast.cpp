/*
 * Walks a canvas's object tree depth first and hands each live graphic to a callback along with
 * its clip; the pointer hit test is built on that walk. RaycastAll takes the root canvases from
 * last to first, converts the screen point for each one and keeps the graphics that accept it. The
 * clip is passed down by value, so a mask never affects its siblings.
 */
#include "platform/ui/ui_raycast.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"

namespace platform {
namespace {

using Visit = std::function<void(Graphic&, const Rect&, bool)>;

void WalkObject(SceneObject& o, Rect clip, bool clipped, const Visit& visit) {
  if (!o.activeInHierarchy()) return;
  if (Graphic* g = o.GetComponent<Graphic>(); g && g->isActiveAndEnabled()) visit(*g, clip, clipped);
  // The object's own graphic was visited above with the old clip, so a mask limits its descendants
  // but not itself.
  if (const RectMask2D* m = o.GetComponent<RectMask2D>(); m && m->enabled())
    if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
      const Rect r = rt->ScreenRect();
      // The first mask replaces the unused empty rectangle; nested ones narrow it, so x 0..100
      // with 50..150 leaves 50..100.
      clip = clipped ? Intersect(clip, r) : r;
      clipped = true;
    }
  for (std::size_t i = 0; i < o.childCount(); ++i) {
    SceneObject* c = o.child(i);
    // A nested canvas is drawn as part of this one.
    if (c && !c->destroying()) WalkObject(*c, clip, clipped, visit);
  }
}

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void WalkCanvasGraphics(Canvas& canvas, const Visit& visit) { WalkObject(canvas.object(), {}, false, visit); }

std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) {
  std::vector<RaycastResult> out;
  auto canvases = Canvas::ActiveRootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    Vec2 p;
    if (!canvas->receivesEvents || !canvas->ScreenToTarget(screenPoint, p)) continue;
    std::vector<RaycastResult> hits;
    WalkCanvasGraphics(*canvas, [&](Graphic& g, const Rect& clip, bool clipped) {
      if (!g.raycastTarget) return;
      if (clipped && !(p.x >= clip.x && p.x <= clip.xMax() && p.y >= clip.y && p.y <= clip.yMax())) return;
      if (g.Raycast(p)) hits.push_back({&g.object(), &g, canvas});
    });
    // Hits were gathered in drawing order, so reversing them puts the last drawn first.
    out.insert(out.end(), hits.rbegin(), hits.rend());
  }
  return out;
}

}  // namespace platform
