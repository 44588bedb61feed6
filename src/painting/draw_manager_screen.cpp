// The paint surface on a screen that changes size (a desktop window being
// resized, full screen): the layers, and so the paint, stay as Setup made
// them; only the paint quad moves to the drawing area's new place.
#include "painting/draw_manager.h"
#include "painting/paint_quad_fit.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/mesh_renderer.h"
#include "platform/ui/rect_transform.h"

namespace tintora {

using platform::Vec2;
using platform::Vec3;

void DrawManager::RememberQuadPlace() {
  const platform::Camera* cam = platform::Camera::main();
  if (!cam || !CustomSize_) return;
  quadPlace_ = QuadPlace{cam->pixelSize(), CustomSize_->ScreenRect(), cam->position(), cam->orthographicSize};
}

void DrawManager::FollowScreen() {
  if (!quadPlace_ || !RenderMesh || !CustomSize_ || surface_.dimensions().w <= 0 || surface_.dimensions().h <= 0) return;
  const platform::Camera* cam = platform::Camera::main();
  if (!cam) return;
  const platform::Vec2i screen = cam->pixelSize();
  const platform::Rect area = CustomSize_->ScreenRect();
  if (screen == quadPlace_->screen && area == quadPlace_->area) return;
  quadPlace_->screen = screen;
  quadPlace_->area = area;
  FitQuad(*RenderMesh);
}

void DrawManager::FitQuad(platform::SceneObject& object) {
  auto* renderer = object.GetComponent<platform::MeshRenderer>();
  if (!renderer || !quadPlace_ || quadPlace_->screen.x <= 0 || quadPlace_->screen.y <= 0) return;
  const TextureDimensions dims = surface_.dimensions();
  const float aspect = static_cast<float>(dims.w) / static_cast<float>(dims.h);
  const platform::Rect fit = FitAspect(quadPlace_->area, aspect);
  // Screen pixels to world units as the paint camera maps them before any
  // pan or zoom, so a zoomed view stays where it was on the picture.
  const float sx = static_cast<float>(quadPlace_->screen.x), sy = static_cast<float>(quadPlace_->screen.y);
  const float halfH = quadPlace_->cameraSize, halfW = halfH * sx / sy;
  const Vec3 c = quadPlace_->cameraPosition;
  auto world = [&](Vec2 s) { return Vec3{c.x + (2 * s.x / sx - 1) * halfW, c.y + (2 * s.y / sy - 1) * halfH, 0.01f}; };
  object.transform.localScale = {1, 1, 1};
  object.transform.localPosition = {0, 0, 0};
  platform::Mesh& mesh = renderer->EnsureMesh();
  mesh.Clear();
  mesh.SetVertices({world({fit.x, fit.y}), world({fit.x, fit.yMax()}), world({fit.xMax(), fit.yMax()}),
                    world({fit.xMax(), fit.y})});
  mesh.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh.SetTriangles({0, 1, 2, 0, 2, 3});
  mesh.RecalculateNormals();
  mesh.RecalculateBounds();
  mesh.SetTangents(std::vector<platform::Vec4>(4, {1, 0, 0, -1}));
}

}  // namespace tintora
