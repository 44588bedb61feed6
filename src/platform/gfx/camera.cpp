/*
 * Renders the scene through orthographic cameras and converts points between screen and world.
 * RenderAll() sorts the active cameras by depth and calls Render() on each, which selects the
 * output, clears it, then collects, sorts and draws the visible renderers. The matrices and the
 * point conversions share position(), pixelSize() and orthographicSize, so a change to one side of
 * that arithmetic must be made on the other too.
 */
#include "platform/gfx/camera.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/graphics.h"
#include "platform/gfx/graphics_context.h"
#include "platform/gfx/render_target.h"

namespace platform {
namespace {
// A function-local static exists from its first use, so a camera built during static
// initialisation can register. The pointers are not owned: constructor and destructor keep the
// list right. Its construction order settles equal depths in main() and RenderAll().
std::vector<Camera*>& Registry() {
  static std::vector<Camera*> all;
  return all;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }
Camera::~Camera() { std::erase(Registry(), this); }

void Camera::Created() {
  // Makes sure the Render phase hook exists (not in logic-only engines).
  if (Engine::Current().window()) GraphicsContext::Get();
}

Vec2i Camera::pixelSize() const {
  if (targetTexture) return {targetTexture->width(), targetTexture->height()};
  if (Window* w = Engine::Current().window()) return w->size();
  return {1, 1};
}

float Camera::aspect() const {
  const Vec2i s = pixelSize();
  return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.f;
}

Vec3 Camera::position() const { return object().WorldPosition(); }

Mat4 Camera::viewMatrix() const {
  const Vec3 p = position();
  // GL eye space looks along -z; this camera looks along +z.
  return Mat4::Scale({1, 1, -1}) * Mat4::Translate({-p.x, -p.y, -p.z});
}

Mat4 Camera::projectionMatrix() const {
  const float h = orthographicSize, w = orthographicSize * aspect();
  return Mat4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

void Camera::Render() const {
  RenderTarget* previous = RenderTarget::Active();
  RenderTarget::SetActive(targetTexture);
  if (clearFlags == CameraClearFlags::SolidColor) {
    Graphics::Clear(backgroundColor, true);
  } else if (clearFlags == CameraClearFlags::Depth) {
    GraphicsContext::Get().Clear(std::nullopt, std::nullopt, true);
  }
  CameraView view;
  view.camera = this;
  view.view = viewMatrix();
  view.projection = projectionMatrix();
  view.viewProjection = view.projection * view.view;
  view.targetSize = pixelSize();

  // Sorting works on a separate list, so the order of Renderer::All() stays as it is and can
  // settle ties.
  std::vector<Renderer*> seen;
  for (Renderer* r : Renderer::All())
    if (r->isActiveAndEnabled() && LayerInMask(r->layer(), cullingMask)) seen.push_back(r);
  std::vector<std::pair<Renderer*, float>> order;
  order.reserve(seen.size());
  for (Renderer* r : seen) order.emplace_back(r, r->object().WorldPosition().z);
  // Lower sortingOrder draws first; within one order the larger z, farther along the view, comes
  // first so that nearer things cover it. Renderers given as (order, z) of (0, 2), (1, 9), (0, 8)
  // draw as (0, 8), (0, 2), (1, 9). The stable sort keeps full ties from swapping between frames.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
    return a.second > b.second;
  });
  for (const auto& [r, z] : order) {
    RenderTarget::RebindActive();
    r->Draw(view);
  }
  // Puts back the caller's target, since Render() may be called on demand while another one is
  // active.
  RenderTarget::SetActive(previous);
}

// Maps pixels 0..size to -1..1 and scales by the half extents: on a 540×960 output with
// orthographicSize 5, x = 270 is the camera's own x and x = 540 lies 2.8125 units to its right.
// WorldToScreenPoint() is the inverse.
Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  const Vec2i size = pixelSize();
  const Vec3 p = position();
  const float h = orthographicSize, w = orthographicSize * aspect();
  return {p.x + (2 * s.x / static_cast<float>(size.x) - 1) * w, p.y + (2 * s.y / static_cast<float>(size.y) - 1) * h,
          p.z + s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec2i size = pixelSize();
  const Vec3 p = position();
  const float h = orthographicSize, w = orthographicSize * aspect();
  return {((world.x - p.x) / w + 1) * 0.5f * static_cast<float>(size.x),
          ((world.y - p.y) / h + 1) * 0.5f * static_cast<float>(size.y), world.z - p.z};
}

Ray Camera::ScreenPointToRay(Vec2 s) const { return {ScreenToWorldPoint({s.x, s.y, nearClipPlane}), {0, 0, 1}}; }

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : Registry()) {
    if (!c->isActiveAndEnabled()) continue;
    // The flag is tested before the target, so a flagged camera wins even when it renders into a
    // texture. Among the others the strict comparison keeps the earliest constructed at equal
    // depth.
    if (c->mainCamera) return c;
    if (!c->targetTexture && (!best || c->depth < best->depth)) best = c;
  }
  return best;
}

void Camera::RenderAll() {
  std::vector<Camera*> cams;
  for (Camera* c : Registry())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cams) c->Render();
}

}  // namespace platform
