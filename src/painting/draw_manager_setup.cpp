// Sizing the paint surface once to the drawing area, binding its layers to
// the displays that show them, the paint quad and the save camera's
// off-screen output.
#include <string>

#include "painting/draw_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/material.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/mesh_collider.h"
#include "platform/gfx/mesh_renderer.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace tintora {

using platform::RenderTarget;
using platform::Vec2;
using platform::Vec3;

void DrawManager::Setup() {
  if (!CustomSize_ || !RenderMesh) {
    platform::log::Error("paint.setup_unconfigured", "DrawManager::Setup needs CustomSize_ and RenderMesh set");
    return;
  }
  const platform::Rect area = CustomSize_->rect();
  const auto dims = TextureDimensionsFromSize(area.width, area.height);
  if (!dims) {
    platform::log::Error("paint.setup_size", "DrawManager::Setup: the drawing area " + std::to_string(area.width) +
                                                 " x " + std::to_string(area.height) +
                                                 " gives no usable texture size; check CustomSize_'s layout");
    return;
  }
  // Work done ahead for a picture belongs to the layers of before.
  openAhead_ = OpenAhead::None;
  if (!page().Resize(*dims)) return;
  // The picture camera draws into the outline layer when a picture opens
  // (Play): nothing reads the layer before that.
  BindLayers();

  if (BrushSlider) {
    if (sliderListener_) BrushSlider->onValueChanged.RemoveListener(sliderListener_);
    sliderListener_ = BrushSlider->onValueChanged.AddListener(
        [self = platform::Handle<DrawManager>(this)](float) {
          if (self) self->onsliderValueChange();
        });
  }

  CreateQuad(*RenderMesh);
  RememberQuadPlace();
  // The quad at the layers' shape over the drawing area, which need not
  // span the screen's width (the brush-size panel has a strip beside it).
  FitQuad(*RenderMesh);
  // The paint quad shows the paint layer, which holds nothing until a
  // picture opens (Play): until then the quad is not drawn (it lies under
  // the menus), so the start draws no full-size quad and makes no layer for it.
  ShowQuad(false);

  if (SaveCamera) {
    const platform::Vec2i screen = SaveCamera->pixelSize();
    saveTarget_ = RenderTarget::Create({.width = std::max(1, screen.x), .height = std::max(1, screen.y), .depth = true});
    SaveCamera->targetTexture = saveTarget_.get();
  }
}

void DrawManager::ShowQuad(bool on) {
  if (auto* r = RenderMesh ? RenderMesh->GetComponent<platform::MeshRenderer>() : nullptr) r->SetEnabled(on);
}

// The displays that show the surface's layers are pointed at them here:
// the picture camera draws into the outline layer and the paint quad shows
// the paint layer.
void DrawManager::BindLayers() {
  if (ImageCamera) ImageCamera->targetTexture = surface_.outlineLayer();
  if (RenderMesh)
    if (auto* r = RenderMesh->GetComponent<platform::MeshRenderer>(); r && r->material)
      r->material->SetTexture("_MainTex", surface_.paintLayer());
}

PaintSurface& DrawManager::page() {
  if (surface_.strokeMaterial() != blitMaterial_.get()) surface_.SetStrokeMaterial(blitMaterial_);
  return surface_;
}

void DrawManager::CreateQuad(platform::SceneObject& object) {
  auto* renderer = object.GetComponent<platform::MeshRenderer>();
  platform::Mesh* mesh = renderer ? &renderer->EnsureMesh() : nullptr;

  const platform::RectTransform* parent = CustomSize_->parentRect();
  const float ha = CustomSize_->rect().height;
  const float hp = parent ? parent->rect().height : ha;
  object.transform.localScale = {object.transform.localScale.x, hp != 0 ? ha / hp : 1.f, 1};

  const platform::Camera* cam = platform::Camera::main();
  if (!cam) {
    platform::log::Error("paint.no_main_camera", "DrawManager::CreateQuad: no main camera to place the paint quad");
    return;
  }
  const Vec3 pivot = CustomSize_->WorldPosition();
  const Vec3 at = cam->ScreenToWorldPoint({pivot.x, pivot.y, 0});
  object.transform.localPosition = {0, at.y, 0};

  if (mesh) {
    mesh->Clear();
    const platform::Vec2i screen = cam->pixelSize();
    const float ws = static_cast<float>(screen.x), hs = static_cast<float>(screen.y);
    std::vector<Vec3> vertices;
    for (const Vec2 s : {Vec2{0, 0}, Vec2{0, hs}, Vec2{ws, hs}, Vec2{ws, 0}})
      vertices.push_back(cam->ScreenToWorldPoint({s.x, s.y, 0.01f - cam->position().z}));
    mesh->SetVertices(std::move(vertices));
    mesh->SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->SetTangents(std::vector<platform::Vec4>(4, {1, 0, 0, -1}));
  }
  if (!object.GetComponent<platform::MeshCollider>()) object.AddComponent<platform::MeshCollider>();
}

}  // namespace tintora
