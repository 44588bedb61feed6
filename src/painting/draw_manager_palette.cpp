// DrawManager: the palettes. The colour palettes are built once from
// m_Colors; the sticker and pattern palettes the first time their tool is
// chosen (draw_manager_tools.cpp). Each palette keeps its selected swatch,
// raised above the others, for as long as the paint screen exists, and the
// restore steps send that choice again whenever the palette comes back.
//
// A container's grid layout places its swatches once, when they are built,
// and is then switched off: it would otherwise put every swatch back on the
// grid each frame and undo the raised one.
#include <cmath>

#include "painting/draw_manager.h"
#include "painting/select_color.h"
#include "painting/texture_swatch.h"
#include "platform/core/scene_object.h"
#include "platform/gfx/material.h"
#include "platform/scene/instantiate.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace tintora {

void DrawManager::MakeTools() {
  struct Palette {
    platform::SceneObject* swatch;
    platform::SceneObject* container;
  };
  const Palette palettes[] = {{PenTemplate, PenParent}, {BrushTemplate, BrushParent}, {FillTemplate, FillParent}};
  for (const platform::Color& colour : m_Colors)
    for (const Palette& p : palettes) {
      if (!p.swatch || !p.container) continue;
      platform::SceneObject* copy = platform::Instantiate(*p.swatch, p.container);
      if (!copy) continue;
      auto* select = copy->GetComponent<SelectColor>();
      if (!select) continue;
      // The swatches share the material that "_isGlitter" switches.
      if (select->image_ && UiGlitterMaterial_) select->image_->SetMaterial(UiGlitterMaterial_.get());
      select->SetColor(colour);
    }
  for (const Palette& p : palettes)
    if (p.container && p.container->childCount() > 0) LayOutPalette(p.container);
}

float DrawManager::CalculateLayoutInputVertical(int i, const platform::GridLayoutGroup& grid) {
  const float c = grid.cellSize.x, s = grid.spacing.x;
  const float l = std::trunc(grid.padding.left), r = std::trunc(grid.padding.right);
  const int k = grid.constraintCount > 0 ? grid.constraintCount : 1;
  const float columns = std::ceil(static_cast<float>(i) / static_cast<float>(k));
  return (c + s) * columns + (l + r) - s;
}

void DrawManager::LayOutPalette(platform::SceneObject* container) {
  auto* grid = container->GetComponent<platform::GridLayoutGroup>();
  auto* rect = container->GetComponent<platform::RectTransform>();
  if (!grid || !rect) return;
  const float w = CalculateLayoutInputVertical(static_cast<int>(container->childCount()), *grid);
  rect->SetOffsetMax({w, 0});
  grid->SetLayout();
  grid->SetEnabled(false);
}

void DrawManager::LineUpSwatches(platform::RectTransform& chosen) {
  platform::SceneObject* palette = PaletteContent();
  if (!palette) palette = chosen.object().parent();
  const float baseline = chosen.anchoredPosition.y;
  if (palette)
    for (std::size_t i = 0; i < palette->childCount(); ++i) {
      platform::SceneObject* swatch = palette->child(i);
      if (!swatch) continue;
      if (auto* rt = swatch->GetComponent<platform::RectTransform>()) rt->anchoredPosition.y = baseline;
      if (auto* s = swatch->GetComponent<Swatch>()) s->Selected = false;
    }
  chosen.anchoredPosition.y += kSwatchRaise;
}

// [SECTION] restore steps

platform::Color DrawManager::GetOldColor() {
  platform::SceneObject* palette = PaletteContent();
  if (!palette || palette->childCount() == 0) return colour_;
  platform::SceneObject* first = palette->child(0);
  auto* firstSwatch = first ? first->GetComponent<SelectColor>() : nullptr;
  if (!firstSwatch) return colour_;
  platform::Color c = firstSwatch->color();
  bool found = false;
  for (std::size_t i = 0; i < palette->childCount() && !found; ++i) {
    platform::SceneObject* child = palette->child(i);
    auto* swatch = child ? child->GetComponent<SelectColor>() : nullptr;
    if (swatch && swatch->Selected) {
      c = swatch->color();
      found = true;
    }
  }
  if (!found) firstSwatch->Click(nullptr);
  colour_ = c;
  return c;
}

// The restore step of a texture palette: the selected swatch's image goes
// to the stroke material again, or the first swatch is clicked when none is
// selected.
void DrawManager::RestoreTexturePalette() {
  platform::SceneObject* palette = PaletteContent();
  if (!palette) return;
  for (std::size_t i = 0; i < palette->childCount(); ++i) {
    platform::SceneObject* child = palette->child(i);
    auto* swatch = child ? child->GetComponent<TextureSwatch>() : nullptr;
    if (swatch && swatch->Selected) {
      if (blitMaterial_) blitMaterial_->SetTexture(swatch->parameter(), swatch->image());
      return;
    }
  }
  if (palette->childCount() == 0 || !palette->child(0)) return;
  if (auto* first = palette->child(0)->GetComponent<TextureSwatch>()) first->Click(nullptr);
}

void DrawManager::GetOldSticker() { RestoreTexturePalette(); }

void DrawManager::GetOldPattern() { RestoreTexturePalette(); }

}  // namespace tintora
